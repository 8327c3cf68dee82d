# Shared by the scripts: sourced, never run.

# The unpacked chinese-poetry package: $LUMO_POETRY_PACKAGE, else npm's copy in the cache.
lumo_poetry_cache=${XDG_CACHE_HOME:-$HOME/.cache}/lumo/poetry
lumo_poetry_package=${LUMO_POETRY_PACKAGE:-$lumo_poetry_cache/node_modules/chinese-poetry}

# Fetches chinese-poetry@2.0.1 into the cache unless the package is there already.
lumo_fetch_poetry() {
    [ -d "$lumo_poetry_package/dist" ] && return 0
    echo "fetching chinese-poetry@2.0.1 into $lumo_poetry_cache"
    mkdir -p "$lumo_poetry_cache"
    npm install --no-audit --no-fund --prefix "$lumo_poetry_cache" chinese-poetry@2.0.1
    lumo_poetry_package=$lumo_poetry_cache/node_modules/chinese-poetry
}

# Forgets the reader's own database settings from the environment, so that only the
# settings file of the server at hand counts.
lumo_reset_db_env() {
    local v
    for v in NAME USER PASSWORD HOST PORT SOCKET; do unset "LUMO_DB_$v"; done
}

# The database that the reader's settings name: LUMO_DB_NAME, else "name" in the
# settings file, else lumo.
lumo_db_name() {
    local config=${XDG_CONFIG_HOME:-$HOME/.config}/lumo/lumo.conf name=
    # Quoted as lumo-db writes it, or bare as by hand.
    [ -r "$config" ] && name=$(sed -n 's/^name[[:space:]]*=[[:space:]]*//p' "$config" | tail -n 1 |
        sed 's/^"\(.*\)"$/\1/; s/\\\(.\)/\1/g')
    echo "${LUMO_DB_NAME:-${name:-lumo}}"
}
