# Writes the help book: one page "ind" + topic + ".html" per line of topics.tsv (topic, title and
# text separated by tabs) into OUTPUT. Run as cmake -DTOPICS=... -DOUTPUT=... -P MakeHelpBook.cmake.
file(STRINGS "${TOPICS}" lines ENCODING UTF-8)
file(MAKE_DIRECTORY "${OUTPUT}")
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 topic)
  list(GET fields 1 title)
  list(GET fields 2 text)
  file(WRITE "${OUTPUT}/ind${topic}.html"
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>${title}</title></head>\n"
    "<body><h1>${title}</h1>\n<p>${text}</p>\n<p><a href=\"indx_default.html\">Readweaver Help</a></p></body></html>\n")
endforeach()
