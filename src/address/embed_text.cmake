# Writes a C++ source that holds a text file as one raw string literal.
# Usage: cmake -DIN=<file> -DOUT=<file.cc> -DSYMBOL=<namespace::name> -P embed_text.cmake
file(READ "${IN}" text)
string(REGEX REPLACE "::[^:]+$" "" namespace "${SYMBOL}")
string(REGEX REPLACE "^.*::" "" name "${SYMBOL}")
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n"
  "namespace ${namespace} {\n"
  "extern const char* const ${name};\n"
  "const char* const ${name} = R\"KIVOTEXT(${text})KIVOTEXT\";\n"
  "}  // namespace ${namespace}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
