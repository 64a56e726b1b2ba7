// A data source for an NCBI nucleotide accession that the user typed. Its FASTA and GenBank reports
// are fetched once, at creation, from NCBI's sequence viewer service and stored in the session:
//   DataSources/<key>.txt           the bare sequence (no header lines, no white space)
//   DataSources/<key>_genbank.txt   the GenBank report as received
//   Temp/<key>.txt                  a copy of the first, made when a search asks for a file
// where the key is the accession without its version (AB123456.2 -> AB123456). Reopened sessions
// read the files; nothing contacts NCBI again.
#pragma once

#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <mutex>

class BlastAccessionDataSource : public DataSource {
public:
    class AccessionNotFound : public DataSourceException {
    public:
        explicit AccessionNotFound(const std::string& accession)
            : DataSourceException("NCBI Accession Number " + accession + " was not found.")
        {
        }
    };
    class AccessionReportRetrievalFailed : public DataSourceException {
    public:
        explicit AccessionReportRetrievalFailed(const std::string& errorText)
            : DataSourceException("An error occurred while attempting to retrieve report data: " + errorText + ".")
        {
        }
    };

    // The stored GenBank record is missing or empty (NCBI sent none, or the file was removed).
    class GenbankReportMissing : public DataSourceException {
    public:
        explicit GenbankReportMissing(const std::string& accession)
            : DataSourceException("No GenBank record of " + accession + " is stored in this session. "
                                  "Remove the accession and add it again to fetch its record from NCBI.")
        {
        }
    };

    enum ReportKind { Fasta = 0, Genbank = 1, Asn1 = 2, Docsum = 3, GbWithParts = 4, Xml = 5 };
    enum ReportFileKind { SequenceFile = 0, GenbankFile = 1, TemporaryCopy = 2 };

    BlastAccessionDataSource(std::int32_t id, std::uint64_t size, std::string accession, SharedSessionLocations locations);
    BlastAccessionDataSource(std::uint64_t size, std::string accession, SharedSessionLocations locations);

    // Fetches both reports (blocking, events of the calling thread keep running) and stores them.
    static std::shared_ptr<BlastAccessionDataSource> createFromAccession(
        const SharedSessionLocations& locations, const std::string& accession);
    static std::shared_ptr<BlastAccessionDataSource> createFromRecord(std::int64_t id, const std::string& name,
        std::uint64_t size, const std::string& key, const SharedSessionLocations& locations);
    // The report of that kind for the accession, as received. AccessionNotFound when a line of the
    // reply is exactly "Nothing has been found"; AccessionReportRetrievalFailed when no reply came.
    static std::string fetchReport(const std::string& accession, ReportKind kind);
    static std::string reportPath(const SessionLocations& locations, const std::string& accession, int kind);
    static std::string viewerUrl();
    // The request body: db=nucleotide&val=<accession>&report=<kind>&retmode=text.
    static std::string viewerQuery(const std::string& accession, ReportKind kind);

    void writeFasta(std::ostream& stream) override;
    std::uint64_t sequenceCount() const override { return storedSize; }
    bool isRemote() const override { return true; }
    // GenbankReportMissing when the stored record is missing or empty.
    void writeSecondaryReport(std::ostream& stream) override;
    std::string name() const override { return accessionText; }
    std::string location() override;
    bool hasSequences() const override;
    bool sameSourceAs(const std::shared_ptr<DataSource>& other) const override;
    std::string recordTag() const override { return "ACC"; }
    void writeKey(std::ostream& stream) const override { stream << accessionText; }

private:
    SharedSessionLocations locations;
    std::string accessionText;
    std::string cachedFasta;
    std::string cachedGenbank;
    std::uint64_t storedSize;
    bool cacheIntact = true;
    mutable std::mutex cacheMutex;
    std::mutex locationMutex;
};

// The accession cut before its first "." unless that "." is its first character.
std::string stripAccessionVersion(const std::string& accession);
// Drops every line that starts with ">" and every white-space character: the bare sequence of a
// FASTA report. A last line without a line end is kept.
std::string bareSequenceOfFastaReport(const std::string& report);
