# Turns the variable description data of ZoltGeom (ZoltGeom/model/variables/data/*.tsv)
# into C++: every description table with one writable record per row, and the
# English and Russian string tables of the display and description texts.
#
#   cmake -DDATA_DIR=<data folder> -DOUT_DIR=<output folder> -P GenVarTables.cmake
#
# Files read (tab-separated, '#' starts a comment line):
#   catalogue.tsv  name, display, description, kind, data, category, flags: one
#                  line per variable name, the form most tables use;
#   variants.tsv   tables, then the columns of the catalogue: the forms some
#                  tables use instead ("run13" = the run-time table of tags);
#   vartables.tsv  table, name: the rows of every table in order (a type code,
#                  "acc" the accessory table, "run3", "run13", "run23" the
#                  run-time tables; run23 serves types 23 and 44);
#   strings.tsv    id, English text, Russian text.
# A row's texts are resolved to string ids by their English text, so rows that
# show the same text share one id. An empty description is the display text; a
# description of "-" has no string (id 0: the name is shown).

cmake_minimum_required(VERSION 3.25)

if(NOT DATA_DIR OR NOT OUT_DIR)
  message(FATAL_ERROR "GenVarTables: DATA_DIR and OUT_DIR are required")
endif()

set(kinds_with_enum_list 3 11 12)
set(kinds_with_dbl_list 7 8)
set(categories Geometry Tap Technology Identification History Elevation Connection)
set(run_tables run3 run13 run23)

# read_tsv(<file> <out-var>): the data lines of a table file, tabs turned into
# list separators (escaped, so that each line stays one element of the result).
function(read_tsv file out)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  set(result)
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "[;\\\\]|\\[|\\]")
      message(FATAL_ERROR "GenVarTables: ${file}: a line holds a character the tables do not allow: ${line}")
    endif()
    string(REPLACE "\t" "\\;" line "${line}")
    list(APPEND result "${line}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# cxx_literal(<text> <out-var>): a wide string literal of the text.
function(cxx_literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "L\"${text}\"" PARENT_SCOPE)
endfunction()

# --- strings ---------------------------------------------------------------
read_tsv("${DATA_DIR}/strings.tsv" string_lines)
set(strings_cpp "")
set(string_count 0)
foreach(line IN LISTS string_lines)
  list(LENGTH line n)
  if(NOT n EQUAL 3)
    message(FATAL_ERROR "GenVarTables: strings.tsv: expected id, English, Russian: ${line}")
  endif()
  list(GET line 0 id)
  list(GET line 1 english)
  list(GET line 2 russian)
  if(NOT id MATCHES "^[1-9][0-9]*$" OR english STREQUAL "" OR russian STREQUAL "")
    message(FATAL_ERROR "GenVarTables: strings.tsv: bad line: ${line}")
  endif()
  if(DEFINED seen_id_${id})
    message(FATAL_ERROR "GenVarTables: strings.tsv: id ${id} given twice")
  endif()
  set(seen_id_${id} 1)
  string(MD5 key "${english}")
  if(DEFINED text_${key})
    message(FATAL_ERROR "GenVarTables: strings.tsv: \"${english}\" given twice")
  endif()
  set(text_${key} ${id})
  cxx_literal("${english}" en)
  cxx_literal("${russian}" ru)
  string(APPEND strings_cpp "    {${id}, ${en}, ${ru}},\n")
  math(EXPR string_count "${string_count} + 1")
endforeach()

# text_id(<text> <out-var> <context>): the string id of an English text.
function(text_id text out context)
  string(MD5 key "${text}")
  if(NOT DEFINED text_${key})
    message(FATAL_ERROR "GenVarTables: ${context}: no string holds \"${text}\"")
  endif()
  set(${out} ${text_${key}} PARENT_SCOPE)
endfunction()

# --- catalogue and variants ------------------------------------------------
read_tsv("${DATA_DIR}/catalogue.tsv" catalogue_lines)
foreach(line IN LISTS catalogue_lines)
  list(LENGTH line n)
  if(NOT n EQUAL 7)
    message(FATAL_ERROR "GenVarTables: catalogue.tsv: expected 7 columns: ${line}")
  endif()
  list(GET line 0 name)
  if(DEFINED form_${name})
    message(FATAL_ERROR "GenVarTables: catalogue.tsv: ${name} given twice")
  endif()
  set(form_${name} "${line}")
endforeach()

read_tsv("${DATA_DIR}/variants.tsv" variant_lines)
foreach(line IN LISTS variant_lines)
  list(LENGTH line n)
  if(NOT n EQUAL 8)
    message(FATAL_ERROR "GenVarTables: variants.tsv: expected 8 columns: ${line}")
  endif()
  list(GET line 0 tables)
  list(REMOVE_AT line 0)
  list(GET line 0 name)
  string(REPLACE "," ";" tables "${tables}")
  foreach(table IN LISTS tables)
    if(DEFINED variant_${table}_${name})
      message(FATAL_ERROR "GenVarTables: variants.tsv: ${name} given twice for table ${table}")
    endif()
    set(variant_${table}_${name} "${line}")
    set(variant_used_${table}_${name} 0)
  endforeach()
endforeach()

# --- rows ------------------------------------------------------------------
set(filter_takeoff "Takeoff (*.dqx)|*.dqx|All Files (*.*)|*.*||")
set(filter_drawing "Drawing (*.dwg)|*.dwg|DXF (*.dxf)|*.dxf|All Files (*.*)|*.*||")

# row_cxx(<table> <name> <out-var>): the initialiser of one row of a table.
function(row_cxx table name out)
  if(DEFINED variant_${table}_${name})
    set(form "${variant_${table}_${name}}")
    set(variant_used_${table}_${name} 1 PARENT_SCOPE)
  elseif(DEFINED form_${name})
    set(form "${form_${name}}")
  else()
    message(FATAL_ERROR "GenVarTables: table ${table}: ${name} is not in the catalogue")
  endif()
  list(GET form 1 display)
  list(GET form 2 description)
  list(GET form 3 kind)
  list(GET form 4 data)
  list(GET form 5 category)
  list(GET form 6 flags)
  set(context "table ${table}, ${name}")

  text_id("${display}" display_id "${context}")
  if(description STREQUAL "")
    set(description_id ${display_id})
  elseif(description STREQUAL "-")
    set(description_id 0)
  else()
    text_id("${description}" description_id "${context}")
  endif()

  if(NOT kind MATCHES "^([1-9]|1[0-6])$")
    message(FATAL_ERROR "GenVarTables: ${context}: kind ${kind} is not 1 to 16")
  endif()

  if(category STREQUAL "-")
    set(category_cxx "nullptr")
  else()
    list(FIND categories "${category}" index)
    if(index LESS 0)
      message(FATAL_ERROR "GenVarTables: ${context}: unknown category ${category}")
    endif()
    set(category_cxx "&g_aVarCategories[${index}]")
  endif()

  set(flag_value 0)
  set(access 0)
  string(REPLACE " " ";" flag_tokens "${flags}")
  foreach(token IN LISTS flag_tokens)
    if(token STREQUAL "I")
      math(EXPR flag_value "${flag_value} | 0x001")
    elseif(token STREQUAL "N")
      math(EXPR flag_value "${flag_value} | 0x100")
    elseif(token STREQUAL "V")
      math(EXPR flag_value "${flag_value} | 0x200")
    elseif(token MATCHES "^a([1-4])$")
      set(access ${CMAKE_MATCH_1})
    elseif(NOT token STREQUAL "")
      message(FATAL_ERROR "GenVarTables: ${context}: unknown flag ${token}")
    endif()
  endforeach()
  math(EXPR flag_value "${flag_value}" OUTPUT_FORMAT HEXADECIMAL)

  set(data_cxx "nullptr")
  if(kind IN_LIST kinds_with_enum_list)
    if(NOT data MATCHES "^CGeomVarEnumList::g_list[A-Za-z]+$")
      message(FATAL_ERROR "GenVarTables: ${context}: kind ${kind} wants an enumeration list, not '${data}'")
    endif()
    set(data_cxx "&${data}")
  elseif(kind IN_LIST kinds_with_dbl_list)
    if(NOT data MATCHES "^CGeomVarDblList::g_list[A-Za-z]+$")
      message(FATAL_ERROR "GenVarTables: ${context}: kind ${kind} wants a number list, not '${data}'")
    endif()
    set(data_cxx "&${data}")
  elseif(kind EQUAL 4)
    if(NOT data MATCHES "^CGeomMeasure::g_measure[A-Za-z]+$")
      message(FATAL_ERROR "GenVarTables: ${context}: kind 4 wants a unit description, not '${data}'")
    endif()
    set(data_cxx "const_cast<tagMEASUREDESCRIPTION*>(&${data})")
  elseif(kind EQUAL 10)
    if(data STREQUAL "takeoff")
      set(data_cxx "g_szFilterTakeoff")
    elseif(data STREQUAL "drawing")
      set(data_cxx "g_szFilterDrawing")
    else()
      message(FATAL_ERROR "GenVarTables: ${context}: kind 10 wants takeoff or drawing, not '${data}'")
    endif()
  elseif(kind EQUAL 15)
    if(NOT data MATCHES "^[1-4]$")
      message(FATAL_ERROR "GenVarTables: ${context}: kind 15 wants a dialog number 1 to 4, not '${data}'")
    endif()
    set(data_cxx "g_aDialog${data}")
  elseif(NOT data STREQUAL "")
    message(FATAL_ERROR "GenVarTables: ${context}: kind ${kind} has no data, yet '${data}' is given")
  endif()

  cxx_literal("${name}" name_cxx)
  set(${out} "    {${name_cxx}, ${display_id}, ${description_id}, 0, 0, ${kind}, 0, ${category_cxx}, ${flag_value}, ${access}, ${data_cxx}, nullptr},\n" PARENT_SCOPE)
endfunction()

read_tsv("${DATA_DIR}/vartables.tsv" table_lines)
set(table_order)
foreach(line IN LISTS table_lines)
  list(LENGTH line n)
  if(NOT n EQUAL 2)
    message(FATAL_ERROR "GenVarTables: vartables.tsv: expected table and name: ${line}")
  endif()
  list(GET line 0 table)
  list(GET line 1 name)
  if(NOT table MATCHES "^([0-9]+|acc|run3|run13|run23)$")
    message(FATAL_ERROR "GenVarTables: vartables.tsv: unknown table ${table}")
  endif()
  if(table MATCHES "^[0-9]+$" AND table GREATER 53)
    message(FATAL_ERROR "GenVarTables: vartables.tsv: type ${table} is outside 0 to 53")
  endif()
  string(TOLOWER "${name}" lower)
  if(DEFINED in_${table}_${lower})
    message(FATAL_ERROR "GenVarTables: vartables.tsv: ${name} twice in table ${table}")
  endif()
  set(in_${table}_${lower} 1)
  if(NOT DEFINED rows_${table})
    list(APPEND table_order ${table})
    set(rows_${table} "")
    set(count_${table} 0)
  endif()
  row_cxx(${table} "${name}" row)
  string(APPEND rows_${table} "${row}")
  math(EXPR count_${table} "${count_${table}} + 1")
endforeach()

foreach(line IN LISTS variant_lines)
  list(GET line 0 tables)
  list(GET line 1 name)
  string(REPLACE "," ";" tables "${tables}")
  foreach(table IN LISTS tables)
    if(NOT variant_used_${table}_${name})
      message(FATAL_ERROR "GenVarTables: variants.tsv: table ${table} holds no row ${name}")
    endif()
  endforeach()
endforeach()

foreach(table acc ${run_tables})
  if(NOT DEFINED rows_${table})
    message(FATAL_ERROR "GenVarTables: vartables.tsv: table ${table} is missing")
  endif()
endforeach()

# --- output ----------------------------------------------------------------
cxx_literal("${filter_takeoff}" takeoff_cxx)
cxx_literal("${filter_drawing}" drawing_cxx)

set(tables_cpp "// Generated from ZoltGeom/model/variables/data by tools/GenVarTables.cmake: edit the data, not this file.
#include \"GeomVarDescData.h\"

#include \"GeomMeasure.h\"
#include \"GeomVarEnumList.h\"
#include \"GeomVarDblList.h\"

namespace {

// The file filters of the file-name rows.
wchar_t g_szFilterTakeoff[] = ${takeoff_cxx};
wchar_t g_szFilterDrawing[] = ${drawing_cxx};

// The dialog rows: the dialog number and 0.
int g_aDialog1[2] = {1, 0};
int g_aDialog2[2] = {2, 0};
int g_aDialog3[2] = {3, 0};
int g_aDialog4[2] = {4, 0};

")
set(std_entries "")
foreach(table IN LISTS table_order)
  string(APPEND tables_cpp "tagVARDESCRIPTION g_aRows_${table}[${count_${table}}] = {\n${rows_${table}}};\n\n")
  if(table MATCHES "^[0-9]+$")
    set(std_entry_${table} "{g_aRows_${table}, ${count_${table}}}")
  endif()
endforeach()
string(APPEND tables_cpp "}  // namespace\n\n")

string(APPEND tables_cpp "const tagVARTABLE g_aVarStdTables[kVarTypeCount] = {\n")
foreach(type RANGE 0 53)
  if(DEFINED std_entry_${type})
    string(APPEND tables_cpp "    ${std_entry_${type}},\n")
  else()
    string(APPEND tables_cpp "    {nullptr, 0},\n")
  endif()
endforeach()
string(APPEND tables_cpp "};\n\n")
string(APPEND tables_cpp "const tagVARTABLE g_varAccTable = {g_aRows_acc, ${count_acc}};\n")
string(APPEND tables_cpp "const tagVARTABLE g_varRunTable3 = {g_aRows_run3, ${count_run3}};\n")
string(APPEND tables_cpp "const tagVARTABLE g_varRunTable13 = {g_aRows_run13, ${count_run13}};\n")
string(APPEND tables_cpp "const tagVARTABLE g_varRunTable23 = {g_aRows_run23, ${count_run23}};\n")

set(strings_out "// Generated from ZoltGeom/model/variables/data/strings.tsv by tools/GenVarTables.cmake: edit the data, not this file.
#include \"GeomVarDescData.h\"

const tagVARSTRING g_aVarStrings[] = {
${strings_cpp}};

const int g_nVarStrings = ${string_count};
")

# Write only what changed, so that an unchanged table is not compiled again.
function(write_if_changed file content)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${content}")
endfunction()

file(MAKE_DIRECTORY "${OUT_DIR}")
write_if_changed("${OUT_DIR}/GeomVarTables.cpp" "${tables_cpp}")
write_if_changed("${OUT_DIR}/GeomVarStrings.cpp" "${strings_out}")
