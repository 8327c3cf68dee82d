#include "BookmarkStore.h"
