# For the table scripts run with cmake -P: writes `content` to `path` only when it changes, so
# that what depends on the file is rebuilt only then.
function(write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()
