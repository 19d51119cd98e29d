# Writes OUTPUT, a header of the English table's texts for the programs that cannot load
# them as resources (msftool, built natively too): every IDS_ text of STRINGS (the English
# string table) in a table sorted by id, the id's number taken from RESOURCE_H, and its
# lookup by id. Run in script mode: cmake -DSTRINGS=... -DRESOURCE_H=... -DOUTPUT=... -P this.
file(STRINGS ${RESOURCE_H} defines REGEX "^#define[ \t]+IDS_[A-Z0-9_]+[ \t]+[0-9]+")
foreach(line IN LISTS defines)
    string(REGEX REPLACE "^#define[ \t]+(IDS_[A-Z0-9_]+)[ \t]+([0-9]+).*" "\\1;\\2" pair "${line}")
    list(GET pair 0 name)
    list(GET pair 1 number)
    set(id_${name} ${number})
endforeach()

file(STRINGS ${STRINGS} entries REGEX "^[ \t]+IDS_[A-Z0-9_]+[ \t]+\".*\"[ \t]*$" ENCODING UTF-8)
set(numbers "")
foreach(line IN LISTS entries)
    string(REGEX REPLACE "^[ \t]+(IDS_[A-Z0-9_]+)[ \t]+\"(.*)\"[ \t]*$" "\\1" name "${line}")
    string(REGEX REPLACE "^[ \t]+(IDS_[A-Z0-9_]+)[ \t]+\"(.*)\"[ \t]*$" "\\2" text "${line}")
    if(NOT DEFINED id_${name})
        message(FATAL_ERROR "${STRINGS}: ${name} has no number in ${RESOURCE_H}")
    endif()
    set(number ${id_${name}})
    # The lookup finds one text per id.
    if(DEFINED name_${number})
        message(FATAL_ERROR "${STRINGS}: ${name} and ${name_${number}} have the same number ${number}")
    endif()
    # The resource compiler's doubled quote is C++'s escaped one; its other escapes are C's.
    string(REPLACE "\"\"" "\\\"" text "${text}")
    set(name_${number} ${name})
    set(text_${number} "${text}")
    list(APPEND numbers ${number})
endforeach()

# By rising id, for the lookup's binary search.
list(SORT numbers COMPARE NATURAL)
set(body "")
foreach(number IN LISTS numbers)
    string(APPEND body "    {${number}, \"${text_${number}}\"},  // ${name_${number}}\n")
endforeach()

file(WRITE ${OUTPUT}.new
"// Generated from res/strings_en.rc and res/resource.h by tools/msftool/EnglishTexts.cmake.\n"
"#pragma once\n\n"
"#include <algorithm>\n"
"#include <iterator>\n\n"
"namespace msftool::english {\n\n"
"// A text of the string table: its id, and its English text.\n"
"struct LangText {\n"
"    unsigned id;\n"
"    const char* text;\n"
"};\n\n"
"// Every text of the table, by rising id.\n"
"inline constexpr LangText kTexts[] = {\n"
"${body}"
"};\n\n"
"// The English text of id; null when the table has none.\n"
"inline const char* TextOf(unsigned id) {\n"
"    const LangText* it = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,\n"
"                                          [](const LangText& t, unsigned i) { return t.id < i; });\n"
"    return it != std::end(kTexts) && it->id == id ? it->text : nullptr;\n"
"}\n\n"
"}  // namespace msftool::english\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
