// Installs the contig editor as the contig model's maker of contig windows, so that opening the
// editor of an item with members makes (or brings forward) its CConcensusDoc.
#pragma once

void InstallContigEditorWindows();
