# Makes the Debian package of the build, unpacks it into WORK/unpacked and plays SCRIPT with the
# unpacked program: it must find everything it needs inside the root.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("cpack" ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/out)
file(GLOB debs ${WORK}/out/zarvok_*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one zarvok_*.deb in ${WORK}/out, found: ${debs}")
endif()

# Dependencies come from the libraries the program links (shlibdeps), plus the font.
run("dpkg-deb -f" dpkg-deb -f ${debs} Depends)
foreach(dep libc6 libsdl2 libsdl2-ttf libsdl2-mixer libsqlite3 fonts-vlgothic)
  if(NOT out MATCHES "${dep}")
    message(FATAL_ERROR "the package does not depend on ${dep}: ${out}")
  endif()
endforeach()

run("dpkg-deb -x" dpkg-deb -x ${debs} ${WORK}/unpacked)
set(prefix ${WORK}/unpacked/usr)
foreach(f games/zarvok share/man/man6/zarvok.6.gz share/doc/zarvok/copyright share/doc/zarvok/changelog.gz
        share/applications/org.zarvok.Zarvok.desktop share/metainfo/org.zarvok.Zarvok.metainfo.xml
        share/icons/hicolor/16x16/apps/zarvok.png share/icons/hicolor/256x256/apps/zarvok.png
        share/zarvok/Master/arm_master.csv share/zarvok/Android/musicasset)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the package lacks /usr/${f}")
  endif()
endforeach()
# Every data set the pictures are drawn from is named in copyright and ships its licence.
file(READ ${prefix}/share/doc/zarvok/copyright copyright)
file(GLOB licences RELATIVE ${GEN}/Licences ${GEN}/Licences/*)
foreach(l ${licences})
  if(NOT copyright MATCHES "${l}" OR NOT EXISTS ${prefix}/share/doc/zarvok/licences/${l})
    message(FATAL_ERROR "the package does not name or ship the data set licence ${l}")
  endif()
endforeach()
find_program(desktop_validate desktop-file-validate)
if(desktop_validate)
  run("desktop-file-validate" ${desktop_validate} ${prefix}/share/applications/org.zarvok.Zarvok.desktop)
endif()
find_program(appstreamcli appstreamcli)
if(appstreamcli)
  run("appstreamcli validate" ${appstreamcli} validate --no-net ${prefix}/share/metainfo/org.zarvok.Zarvok.metainfo.xml)
endif()

# The unpacked program reads its data from the root, not from the build tree.
set(zarvok ${prefix}/games/zarvok)
run("zarvok check-data" ${zarvok} check-data)
if(NOT out MATCHES "data in ${prefix}/share/zarvok\n" OR NOT out MATCHES "no problems")
  message(FATAL_ERROR "check-data of the unpacked package:\n${out}")
endif()
run("zarvok run" ${zarvok} run ${SCRIPT} --save-dir ${WORK}/save)
foreach(shot world_map battle result)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "the scenario left no ${shot}.png")
  endif()
endforeach()

# The package stays in WORK/out; its staging copy and the unpacked root go (150 MB of disk).
file(REMOVE_RECURSE ${WORK}/out/_CPack_Packages ${WORK}/unpacked)
