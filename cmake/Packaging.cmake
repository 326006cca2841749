# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME varrick)
set(CPACK_PACKAGE_VENDOR "The Varrick developers")
set(CPACK_PACKAGE_CONTACT "Varrick maintainers <maintainers@varrick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Code 39 barcode labels on page printers")
set(CPACK_PACKAGE_DESCRIPTION
    "Varrick keeps a list of barcode entries, shows the barcode of the current\n\
entry and lays the entries out as a grid of labels over printer-sized pages,\n\
to preview, print or save as PDF. Its interface is in Traditional Chinese and\n\
its texts are Big5.\n\
.\n\
The package holds the full-ASCII edition varrick, the basic edition\n\
varrick-basic and the command-line tool varrick-labels.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries cannot tell: the faces the program maps its fonts to, and Qt's own
# translated texts for its standard dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fonts-arphic-uming, fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
# Printing, and the label stock's template database, read at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, glabels-data")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
