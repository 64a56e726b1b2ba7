#!/usr/bin/python3
"""Reads a report XML file with Python's own XML parser and prints what a viewer would show, one
line per item, so that the C++ tests compare our writer against a reader that shares no code
with it:

  title <text>
  table border=<b> width=<w> title=<t>        (attributes as written, absent ones left out)
  row <cell>|<cell>|...                        (cell text, character references resolved,
                                                line breaks as \\n)
  pagebreak
  histogram <payload>                          (FrequencyHistogram text, unescaped)
  chromatogram <length>                        (ChromatogramData text length)
  footer <text>

Exits 1 with a message when the file is not well-formed or its prolog is not the one we write.
"""
import sys
import xml.etree.ElementTree as ET

PROLOG = b'<?xml version="1.0" encoding="ISO-8859-1"?>\n\n'


def cell_text(td):
    parts = [td.text or '']
    for child in td:
        if child.tag == 'FrequencyHistogram':
            parts.append('[histogram]')
        elif child.tag == 'ChromatogramData':
            parts.append('[chromatogram]')
        elif child.tag == 'br':
            parts.append('\n')
        parts.append(child.tail or '')
    return ''.join(parts).replace('\n', '\\n')


def main(path):
    data = open(path, 'rb').read()
    if not data.startswith(PROLOG):
        print('bad prolog: %r' % data[:60])
        return 1
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        print('not well-formed: %s' % error)
        return 1
    if root.tag != 'ReadweaverReportXML':
        print('root is %s' % root.tag)
        return 1
    out = []
    if root.get('noTableSplit') is not None:
        out.append('noTableSplit %s' % root.get('noTableSplit'))
    for element in root:
        if element.tag == 'title':
            out.append('title %s' % (element.text or ''))
        elif element.tag == 'footer':
            out.append('footer %s' % (element.text or ''))
        elif element.tag == 'br':
            out.append('br')
        elif element.tag == 'table':
            if element.get('style') == 'page-break-before:always;':
                out.append('pagebreak')
                continue
            attrs = ' '.join('%s=%s' % (k, element.get(k)) for k in ('border', 'width', 'precedeWithHr', 'title')
                             if element.get(k) is not None)
            out.append(('table ' + attrs).rstrip())
            for tr in element.findall('tr'):
                cells = []
                for td in tr.findall('td'):
                    cells.append(cell_text(td))
                out.append('row ' + '|'.join(cells))
                for td in tr.findall('td'):
                    for payload in td:
                        if payload.tag == 'FrequencyHistogram':
                            out.append('histogram %s' % (payload.text or ''))
                        elif payload.tag == 'ChromatogramData':
                            out.append('chromatogram %d' % len(payload.text or ''))
        else:
            out.append('element %s' % element.tag)
    sys.stdout.write(''.join(line + '\n' for line in out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
