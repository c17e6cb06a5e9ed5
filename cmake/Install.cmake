# Install rules and the Debian package.
#
# The real program goes to libexec; the command on PATH is a launcher that chooses the start
# directory (the program keeps its files in the current directory) and copies the manual and
# the sample dictionary there on first use.

if(NOT TARGET pocopoco)
  return()
endif()

set(POCOPOCO_APP_ID org.example.Pocopoco)
string(TIMESTAMP _pocopoco_today "%Y-%m-%d" UTC)
set(POCOPOCO_RELEASE_DATE "${_pocopoco_today}" CACHE STRING "Release date of this version in the AppStream metadata")

set(_pocopoco_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/pocopoco)
set(_pocopoco_data_dir ${CMAKE_INSTALL_DATADIR}/pocopoco)

install(TARGETS pocopoco RUNTIME DESTINATION ${_pocopoco_program_dir})

# Relative paths keep the installed tree relocatable (a staging prefix, DESTDIR, the package).
file(RELATIVE_PATH LAUNCHER_TO_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/pocopoco/pocopoco)
file(RELATIVE_PATH LAUNCHER_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/pocopoco)
configure_file(${PROJECT_SOURCE_DIR}/packaging/pocopoco.in ${PROJECT_BINARY_DIR}/packaging/pocopoco @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/pocopoco DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/Readme.txt ${PROJECT_SOURCE_DIR}/resources/Sample.txt
              ${PROJECT_SOURCE_DIR}/resources/Utf8Sample.txt
        DESTINATION ${_pocopoco_data_dir})

foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/pocopoco-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pocopoco.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/pocopoco.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The desktop entry is named after the program, as Qt names the window ("pocopoco" as the X11
# class instance, and the Wayland application id while no desktop file name is set): that is
# how a desktop ties the running window to its menu entry.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/pocopoco.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${POCOPOCO_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${POCOPOCO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${POCOPOCO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the Debian documentation files, compressed as Debian wants them
# (gzip -n: no name or time stamp, so that the package builds the same way twice).
set(_pocopoco_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/pocopoco)
set(_pocopoco_compressed)
foreach(doc pocopoco.1 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
                     COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/${doc} > ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${doc} VERBATIM)
  list(APPEND _pocopoco_compressed ${PROJECT_BINARY_DIR}/packaging/${doc}.gz)
endforeach()
add_custom_target(pocopoco_docs ALL DEPENDS ${_pocopoco_compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/pocopoco.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${_pocopoco_doc_dir})

# Debian package: cpack -G DEB in a release build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pocopoco)
set(CPACK_PACKAGE_VENDOR "The Pocopoco developers")
set(CPACK_PACKAGE_CONTACT "The Pocopoco developers <${POCOPOCO_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary and example-sentence drill for Japanese learners")
# Debian wants the long description in lines of under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Pocopoco drills foreign words and example sentences from a plain-text\n"
       "Shift-JIS or UTF-8 dictionary file kept by the learner. It shows the\n"
       "dictionary in a list and one question or answer at a time, can read the\n"
       "foreign words aloud, and counts every step per day. Its texts are Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${POCOPOCO_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are only recommended by libqt6gui6, yet without them no window opens;
# the translation gives the standard dialogs Japanese buttons; every text of the program is
# Japanese, and IPAGothic or Noto CJK stands in for the Windows font the settings name. espeak-ng
# and its audio library are loaded only when speech is first needed, so the shared library
# dependencies no longer find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic | fonts-noto-cjk, libespeak-ng1, libpcaudio0")
# Typing Japanese in the line edit and the search box: fcitx5 reaches Qt 6 programs only through
# its Qt 6 frontend; ibus needs nothing more (Qt's own ibus plugin comes with libqt6gui6). The
# voices of espeak-ng: without them the program runs and says that it cannot read aloud.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fcitx5-frontend-qt6, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fcitx5-mozc | ibus-mozc")
include(CPack)
