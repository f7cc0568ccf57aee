# Writes the checksum file the compiler cache hashes in place of the precompiled header.
#
# Clang writes the absolute path of the header's own build folder into the compiled header (and lays
# out its tables by it), so a fresh clone's compiled header never equals the one before, and every
# file that uses it misses the cache. With pch_external_checksum the cache hashes "<header>.sum"
# instead: this file names what the compiled header is made of — the compiler, its options, and the
# preprocessed text of the header (every Qt header it pulls in, after macros) — with the clone's own
# folders taken out. Anything that changes the compiled header changes one of these.
#
# Called with -DCOMPILER= -DPCH= -DHEADER= -DQUELLE= -DBAU= -DOPTIONEN= (a |-separated list).
# When anything fails the checksum file is removed, and the cache hashes the compiled header itself.

cmake_minimum_required(VERSION 3.25)

set(summe "${PCH}.sum")
set(text "${PCH}.summe.i")
file(REMOVE "${summe}")

string(REPLACE "|" ";" optionen "${OPTIONEN}")
execute_process(
  COMMAND "${COMPILER}" ${optionen} -E -P -x c++-header -include "${HEADER}" "${HEADER}.cxx" -o "${text}"
  RESULT_VARIABLE rc
  ERROR_VARIABLE fehler)
if(NOT rc EQUAL 0)
  message(WARNING "Prüfsumme des vorübersetzten Headers nicht geschrieben: ${fehler}")
  return()
endif()
execute_process(COMMAND "${COMPILER}" --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  return()
endif()

file(SHA256 "${text}" text_hash)
file(REMOVE "${text}")
file(READ "${HEADER}" header)
set(alles "${version}\n${OPTIONEN}\n${header}\n${text_hash}\n")
string(REPLACE "${BAU}" "<bau>" alles "${alles}")
string(REPLACE "${QUELLE}" "<quelle>" alles "${alles}")
string(SHA256 hash "${alles}")
file(WRITE "${summe}.neu" "${hash}\n")
file(RENAME "${summe}.neu" "${summe}")
