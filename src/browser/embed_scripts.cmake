# Writes a C++ source holding each script file as a raw string literal.
# Usage: cmake -DOUT=<file.cc> -DSCRIPTS=<symbol>=<path>,<symbol>=<path>... -P embed_scripts.cmake
set(content "// Generated from the page script files; do not edit.\nnamespace kivo::embedded {\n")
string(REPLACE "," ";" SCRIPTS "${SCRIPTS}")
foreach(pair IN LISTS SCRIPTS)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 symbol)
  list(GET parts 1 path)
  file(READ "${path}" text)
  string(APPEND content "extern const char* const ${symbol};\nconst char* const ${symbol} = R\"KIVOSCRIPT(${text})KIVOSCRIPT\";\n")
endforeach()
string(APPEND content "}  // namespace kivo::embedded\n")
file(WRITE "${OUT}.tmp" "${content}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
