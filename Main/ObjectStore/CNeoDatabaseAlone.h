// CNeoDatabaseAlone: the database of a stand-alone application. It carries the creator and type
// of its file and opens a database from the usual ways of naming a file; the project database
// derives from it.
#pragma once

#include "Main/ObjectStore/CNeoDatabase.h"

#include "Platform/Files.h"
#include "Platform/StandardFile.h"

class CNeoDatabaseAlone : public CNeoDatabase {
public:
    CNeoDatabaseAlone(uint32_t fileType = 0, uint32_t creator = 0) : fFileType(fileType), fCreator(creator) {}
    // Closes the database when it is open.
    ~CNeoDatabaseAlone() override;

    uint32_t GetCreator() const override { return fCreator; }
    uint32_t GetFileType() const override { return fFileType; }
    virtual void SetCreator(uint32_t creator) { fCreator = creator; }
    virtual void SetFileType(uint32_t fileType) { fFileType = fileType; }

    // Each names the file, resolves it as an alias file (following chains) and gives it to the
    // database. A missing file (-43) is accepted, since it may be about to be created; other
    // errors are thrown, and a folder throws -50.
    virtual void OpenByName(ConstStr255Param name, SInt16 volume);
    virtual void OpenInDirectory(ConstStr255Param name, SInt16 volume, SInt32 directory);
    // The file a file dialog chose: its volume, folder and name. (A reply that names no file,
    // such as a cancelled dialog's, names the folder and throws -50.)
    virtual void OpenFromReply(const StandardFileReply& reply);
    virtual void OpenBySpec(const FSSpec& fsSpec);

private:
    uint32_t fFileType;
    uint32_t fCreator;
};
