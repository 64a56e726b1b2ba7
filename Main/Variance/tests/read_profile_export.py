#!/usr/bin/python3
"""Reads a CODISmp import file with the standard library's XML parser and prints what it holds,
one fact a line, so that the C++ test can compare it with what the export was given."""
import sys
import xml.etree.ElementTree as ET

NS = "{urn:CODISmpImportFile-schema}"


def text(element, name):
    found = element.find(NS + name)
    return "" if found is None or found.text is None else found.text


root = ET.parse(sys.argv[1]).getroot()
header = root.find(NS + "Header")
print("syntax", text(header, "SyntaxVersion"))
print("destination", text(header.find(NS + "MessageDestination"), "DestinationLabORI"))
source = header.find(NS + "MessageSource")
print("source", text(source, "SourceLabID"))
print("sent", text(source.find(NS + "SentBy"), "SentByUserID"), text(source.find(NS + "SentBy"), "SentByDateTime"))
print("reference", len(text(header, "ReferenceSequence")))
profile = root.find(NS + "MitoSpecimenProfile")
specimen = profile.find(NS + "Specimen")
for name in ("SpecimenLabORI", "SpecimenID", "SpecimenCategory", "SourceID", "NCIC", "ViCAP"):
    if specimen.find(NS + name) is not None:
        print(name, text(specimen, name))
print("comment", text(profile, "ProfileComment"))
for fragment in profile.findall(NS + "Fragment"):
    owner = fragment.find(NS + "FragmentOwner")
    print("fragment", text(fragment, "FragmentStart"), text(fragment, "FragmentEnd"),
          text(owner, "FragmentOwnerUserID"), text(owner, "FragmentOwnerDateTime"))
    for sequence in fragment.findall(NS + "Sequence"):
        site = sequence.find(NS + "Site")
        offset = text(site, "Offset")
        print("site", text(site, "Position") + ("." + offset if offset else ""), text(sequence, "Base"))
