# Writes a C++ source that holds INPUT's bytes and registers them at start as
# the program resource of kind KIND and id ID.
#   cmake -DINPUT=x.zip -DOUTPUT=x.cpp -DKIND=ZIPRES -DID=144 -P embed_resource.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],)" "\\1\n" bytes "${bytes}")
get_filename_component(inputName "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp" "// Generated from ${inputName}; do not edit.
#include \"win32/resources.h\"

namespace {
const unsigned char resourceBytes[${size}] = {
${bytes}
};
const bool registered = (win32::RegisterResource(L\"${KIND}\", ${ID}, resourceBytes, sizeof resourceBytes), true);
}  // namespace

// Referenced by programs that must keep this resource when linking.
extern \"C\" bool orvask_resource_${KIND}_${ID}() { return registered; }
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
