# Run by cpack once the files are staged, before it makes each package: every
# staged file and folder gets the time SOURCE_DATE_EPOCH gives, which the zip
# stores with each file, so that the same sources give the same zip.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch --no-dereference
                            --date=@$ENV{SOURCE_DATE_EPOCH} {} + COMMAND_ERROR_IS_FATAL ANY)
endif()
