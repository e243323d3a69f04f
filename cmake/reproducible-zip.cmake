# Run by cpack after it made the zip, which holds each file's owner as it found it: the
# zip again with zip -X (no owners, no extra times), its files in the order of their
# names, each dated SOURCE_DATE_EPOCH (zip writes local time, so in UTC).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(WARNING "SOURCE_DATE_EPOCH is not set, nor is there a commit to take it from: the zip is dated now")
  return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  set(work "${package}.files")
  file(REMOVE_RECURSE "${work}")
  file(ARCHIVE_EXTRACT INPUT "${package}" DESTINATION "${work}")
  file(GLOB_RECURSE files RELATIVE "${work}" "${work}/*")
  list(SORT files)
  execute_process(COMMAND touch -d "@$ENV{SOURCE_DATE_EPOCH}" ${files} WORKING_DIRECTORY "${work}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${package}")
  execute_process(COMMAND env TZ=UTC0 zip -X -q -9 "${package}" ${files} WORKING_DIRECTORY "${work}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${work}")
endforeach()
