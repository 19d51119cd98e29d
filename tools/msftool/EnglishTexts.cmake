# Writes OUTPUT, a header of the English table's texts for the programs that cannot load
# them as resources (msftool, built natively too): for every IDS_ id of STRINGS (the
# English string table) an inline constant {id, "text"}, the id's number taken from
# RESOURCE_H. Run in script mode: cmake -DSTRINGS=... -DRESOURCE_H=... -DOUTPUT=... -P this.
file(STRINGS ${RESOURCE_H} defines REGEX "^#define[ \t]+IDS_[A-Z0-9_]+[ \t]+[0-9]+")
foreach(line IN LISTS defines)
    string(REGEX REPLACE "^#define[ \t]+(IDS_[A-Z0-9_]+)[ \t]+([0-9]+).*" "\\1;\\2" pair "${line}")
    list(GET pair 0 name)
    list(GET pair 1 number)
    set(id_${name} ${number})
endforeach()

file(STRINGS ${STRINGS} entries REGEX "^[ \t]+IDS_[A-Z0-9_]+[ \t]+\".*\"[ \t]*$" ENCODING UTF-8)
set(body "")
foreach(line IN LISTS entries)
    string(REGEX REPLACE "^[ \t]+(IDS_[A-Z0-9_]+)[ \t]+\"(.*)\"[ \t]*$" "\\1" name "${line}")
    string(REGEX REPLACE "^[ \t]+(IDS_[A-Z0-9_]+)[ \t]+\"(.*)\"[ \t]*$" "\\2" text "${line}")
    if(NOT DEFINED id_${name})
        message(FATAL_ERROR "${STRINGS}: ${name} has no number in ${RESOURCE_H}")
    endif()
    # The resource compiler's doubled quote is C++'s escaped one; its other escapes are C's.
    string(REPLACE "\"\"" "\\\"" text "${text}")
    string(APPEND body "inline constexpr LangText ${name}{${id_${name}}, \"${text}\"};\n")
endforeach()

file(WRITE ${OUTPUT}.new
"// Generated from res/strings_en.rc and res/resource.h by tools/msftool/EnglishTexts.cmake.\n"
"#pragma once\n\n"
"namespace msftool::english {\n\n"
"// A text of the string table: its id, and its English text.\n"
"struct LangText {\n"
"    unsigned id;\n"
"    const char* text;\n"
"};\n\n"
"${body}\n"
"}  // namespace msftool::english\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
