# Writes the page (index.html) from web/shell.html and puts the offline files beside it. The
# build's version is a digest of the files a visit fetches, so a new build's offline worker
# keeps its own copies and drops the old build's.
#   cmake -DSOURCE_DIR=... -DOUT_DIR=... -P WebPage.cmake
set(version "")
foreach(name lumenfold.js lumenfold.wasm lumenfold.data lumenfold-page.js)
  if(EXISTS ${OUT_DIR}/${name})
    file(MD5 ${OUT_DIR}/${name} digest)
  else()
    set(digest missing)
  endif()
  string(APPEND version ${digest})
endforeach()
file(READ ${SOURCE_DIR}/web/shell.html page)
string(MD5 version "${version}${page}")
string(SUBSTRING ${version} 0 12 version)
string(REPLACE "@LUMENFOLD_BUILD@" ${version} page "${page}")
file(WRITE ${OUT_DIR}/index.html "${page}")
foreach(name manifest.webmanifest sw.js register.js icons/icon-192.png icons/icon-512.png)
  configure_file(${SOURCE_DIR}/web/pwa/${name} ${OUT_DIR}/${name} COPYONLY)
endforeach()
