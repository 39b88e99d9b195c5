# The browser build: the same sources compiled by Emscripten (emcmake), against libraries
# built for it into a prefix (scripts/web/build-libs), linked into fistline.html, .js,
# .wasm and the packed assets (.data). Included only when CMake runs under Emscripten; the
# native configuration never reads this file.

# Nothing that needs the host's test or benchmark libraries, or a native tool, is built.
set(FISTLINE_TESTS OFF)
set(FISTLINE_BENCH OFF)

# C++ exceptions are off by default in Emscripten; the engine relies on them (every
# callback is guarded), so both compile and link enable them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Optimised for size: the download is the first thing a player waits for. (clang 14 also
# crashes splitting some of the routines at -O2 and -O3.)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Os")

set(FISTLINE_WEB_DIR "${CMAKE_SOURCE_DIR}/app/web")

# The font holds every glyph the shipped texts use and nothing else (a build step, so a
# new label in a table, scene or source file reaches the font at the next build).
find_program(FISTLINE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
file(GLOB_RECURSE fistline_text_sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/assets/*.json" "${CMAKE_SOURCE_DIR}/assets/*.csv" "${CMAKE_SOURCE_DIR}/assets/*.txt"
    "${CMAKE_SOURCE_DIR}/core/*.cpp" "${CMAKE_SOURCE_DIR}/world/*.cpp" "${CMAKE_SOURCE_DIR}/data/*.cpp"
    "${CMAKE_SOURCE_DIR}/meta/*.cpp" "${CMAKE_SOURCE_DIR}/services/*.cpp" "${CMAKE_SOURCE_DIR}/engine/*.cpp")
set(FISTLINE_WEB_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Font the subset is cut from")
set(fistline_web_font "${CMAKE_BINARY_DIR}/web-font/wqy-microhei.ttf")
add_custom_command(
    OUTPUT "${fistline_web_font}"
    COMMAND "${FISTLINE_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/web/subset_font.py"
            --font "${FISTLINE_WEB_FONT_SOURCE}" --out "${fistline_web_font}" --root "${CMAKE_SOURCE_DIR}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/subset_font.py" ${fistline_text_sources}
    COMMENT "Cutting the font down to the game's glyphs"
    VERBATIM)
add_custom_target(fistline_web_font DEPENDS "${fistline_web_font}")

# CMake mangles '$' in link options, so the library functions go through a response file:
# $autoResumeAudioContext and $dynCall are needed by SDL's audio in this Emscripten.
set(fistline_web_rsp "${CMAKE_BINARY_DIR}/web-link.rsp")
# FS is exported for the page's own tests (they read the saved files back).
file(WRITE "${fistline_web_rsp}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n-sEXPORTED_RUNTIME_METHODS=[\"FS\"]\n")

function(fistline_web_executable target)
    file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
    set(page_files "${FISTLINE_WEB_DIR}/shell.html" "${FISTLINE_WEB_DIR}/pre.js")
    set_target_properties(${target} PROPERTIES
        SUFFIX ".html"
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site"
        LINK_DEPENDS "${page_files};${packed};${fistline_web_font}")
    add_dependencies(${target} fistline_web_font)
    target_link_options(${target} PRIVATE
        "@${fistline_web_rsp}"
        -sENVIRONMENT=web
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=67108864
        -sMINIFY_HTML=0
        -lidbfs.js
        "--shell-file=${FISTLINE_WEB_DIR}/shell.html"
        "--pre-js=${FISTLINE_WEB_DIR}/pre.js"
        # The shipped assets at /assets, with the cut-down font where the engine looks
        # for the game font; the full font and design-time files stay out.
        "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
        "--preload-file=${fistline_web_font}@/assets/Fonts/wqy-microhei.ttf"
        "--exclude-file=*.md")
endfunction()
