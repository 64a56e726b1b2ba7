#!/usr/bin/python3
"""Reads a report XML file with the standard library's XML parser and prints its tables: a line
"table <title>" for each, then one line per row with the cells' texts joined by " | ", each cell
followed by its column span when it spans more than one column. Line breaks of the document are
printed as "br"."""
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
print("document", root.tag, root.findtext("title"))
for element in root:
    if element.tag == "br":
        print("br")
    elif element.tag == "table":
        print("table", element.get("title", ""))
        for row in element.findall("tr"):
            cells = []
            for cell in row.findall("td"):
                text = "".join(cell.itertext())
                span = cell.get("colspan")
                cells.append(text + ("{" + span + "}" if span and span != "1" else ""))
            print(" | ".join(cells))
