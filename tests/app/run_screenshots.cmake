# SPDX-License-Identifier: GPL-3.0-or-later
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
# -DDIFFERS_FROM=<folder>: the set is in another language than the one in <folder>, so the static
# empty desk, which shows only the interface's own text, must not be the same picture.
if(DIFFERS_FROM)
  file(SHA256 ${FOLDER}/desk-empty.png this_language)
  file(SHA256 ${DIFFERS_FROM}/desk-empty.png other_language)
  if(this_language STREQUAL other_language)
    message(FATAL_ERROR "desk-empty.png is the same as in ${DIFFERS_FROM}: the language was not applied")
  endif()
endif()
