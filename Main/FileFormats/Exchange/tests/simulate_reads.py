#!/usr/bin/python3
"""Writes simulated Sanger reads of a random reference and a MIRA manifest into a folder.

Read rNNN (N from 1) covers reference bases (N-1)*60 to (N-1)*60+399; even-numbered reads are
reverse-complemented. The assembly tests know these facts and check the imported layout by them.
"""
import random
import sys

folder = sys.argv[1]
random.seed(7)
reference = ''.join(random.choice('ACGT') for _ in range(3000))
complement = {'A': 'T', 'C': 'G', 'G': 'C', 'T': 'A'}
with open(folder + '/reads.fastq', 'w') as out:
    for number, start in enumerate(range(0, 2600, 60), start=1):
        bases = reference[start:start + 400]
        if number % 2 == 0:
            bases = ''.join(complement[b] for b in reversed(bases))
        out.write('@r%03d\n%s\n+\n%s\n' % (number, bases, 'I' * len(bases)))
# Draft quality: these error-free reads give MIRA's accurate mode the same CAF byte for byte, at a
# third of its passes' time.
with open(folder + '/manifest.conf', 'w') as out:
    out.write('project = sim\n'
              'job = genome,denovo,draft\n'
              'parameters = -GE:not=2 -OUT:orc=yes:ora=yes SANGER_SETTINGS -CO:msr=no\n'
              'readgroup = simulated\n'
              'technology = sanger\n'
              'data = reads.fastq\n')
