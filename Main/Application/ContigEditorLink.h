// What the contig editor needs of the project window, the variance review and the dissolver.
#pragma once

void InstallContigEditorLink();
