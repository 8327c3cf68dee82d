/*
 * LUMO_TEXT_TO_SPEECH decides at compile time whether callers get an engine or null.
 */
#include "speech/SpeechEngine.h"

#ifdef LUMO_TEXT_TO_SPEECH
#include "speech/QtSpeechEngine.h"
#endif

std::unique_ptr<SpeechEngine> SpeechEngine::system()
{
#ifdef LUMO_TEXT_TO_SPEECH
    return std::make_unique<QtSpeechEngine>();
#else
    return nullptr;
#endif
}
