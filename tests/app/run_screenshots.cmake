# Runs `zephra --screenshot` into a fresh folder and checks every PNG it wrote with the checker;
# zephra exits non-zero when any state could not be written.
# -DZEPHRA=<zephra> -DCHECKER=<png_content_check> -DFOLDER=<folder>
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${ZEPHRA} --screenshot ${FOLDER} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zephra --screenshot exited with ${result}")
endif()
file(GLOB files ${FOLDER}/*.png)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "zephra --screenshot wrote no picture")
endif()
execute_process(COMMAND ${CHECKER} ${files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a screenshot is blank")
endif()
