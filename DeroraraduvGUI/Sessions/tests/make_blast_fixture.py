#!/usr/bin/python3
"""Writes the BLAST test fixture into a folder: references.fa (five 1500-base references, made from a
fixed seed), a BLAST+ nucleotide database "references" built from it by the real makeblastdb, and
query files: query_two.fa (two queries copied from references with a few changes), query_none.fa (a
query without hits), protein_query.fa (a protein whose coding sequence lies on the minus strand of
reference ref3, for blastx-style minus-frame hits), query_blastx.fa with that part and a protein database
"proteins" holding the protein.)"""
import os
import random
import subprocess
import sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
rng = random.Random(17)
references = {"ref%d" % i: "".join(rng.choice("ACGT") for _ in range(1500)) for i in range(1, 6)}


def mutate(text, count):
    letters = list(text)
    for _ in range(count):
        position = rng.randrange(len(letters))
        letters[position] = rng.choice("ACGT".replace(letters[position], ""))
    return "".join(letters)


def write(name, records):
    with open(os.path.join(folder, name), "w") as handle:
        for record_name, sequence in records:
            handle.write(">%s\n" % record_name)
            for i in range(0, len(sequence), 60):
                handle.write(sequence[i:i + 60] + "\n")


write("references.fa", sorted(references.items()))
write("query_two.fa", [("queryA sample one", mutate(references["ref2"][100:700], 6)),
                       ("queryB", mutate(references["ref4"][300:900], 4) + mutate(references["ref1"][0:300], 2))])
write("query_none.fa", [("lonely", "".join(rng.choice("ACGT") for _ in range(400)))])
subprocess.run(["makeblastdb", "-in", os.path.join(folder, "references.fa"), "-dbtype", "nucl", "-parse_seqids",
                "-out", os.path.join(folder, "references"), "-title", "references"], check=True, stdout=subprocess.DEVNULL)

# A protein encoded on the minus strand of part of ref3: blastx of that part finds it on a minus frame.
bases = "TCAG"
amino = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"
codons = {a + b + c: amino[16 * i + 4 * j + k] for i, a in enumerate(bases) for j, b in enumerate(bases) for k, c in enumerate(bases)}
complement = {"A": "T", "C": "G", "G": "C", "T": "A"}
region = references["ref3"][200:800]
minus = "".join(complement[b] for b in reversed(region))
protein = "".join(codons[minus[i:i + 3]] for i in range(0, len(minus) - 2, 3)).replace("*", "W")
write("proteins.fa", [("prot3", protein)])
write("query_blastx.fa", [("minusquery", region)])
subprocess.run(["makeblastdb", "-in", os.path.join(folder, "proteins.fa"), "-dbtype", "prot", "-parse_seqids",
                "-out", os.path.join(folder, "proteins"), "-title", "proteins"], check=True, stdout=subprocess.DEVNULL)
