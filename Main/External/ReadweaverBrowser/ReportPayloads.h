// The payloads a report carries inside cells, read from their text:
//
// FrequencyHistogram: " <count>" then per entry " <name length> <name bytes> A C G T Ambiguity",
// every number unsigned decimal, the name measured in bytes (so it may hold blanks).
//
// ChromatogramData: a list of records, each a window of 321 trace samples of one read around one
// base: every token followed by one blank; the record count; per record the title's byte length
// and (when not 0) its bytes and a blank, the ceiling, the variant index, forward ("0"/"1"), the
// edited marks and the called marks (a count, then per mark its letter as one raw byte, its
// position and its flag), and the channels (a count, then per channel a value count and the values,
// unsigned 16-bit).
//
// Both readers take the element's characters as single bytes (ISO-8859-1) and refuse a text that
// breaks off, holds a token that is not a number of its kind, or announces more items than the
// text could hold: each item needs at least one byte, so no count can make them reserve memory
// beyond the text's own size. A refusal is ReportPayloadError; the caller drops the payload. The
// chromatogram form is read and written by the archive library Readweaver writes it with
// (Main/Variance/Chromatograms), converted to and from the viewer's records here.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace Glancer {

class ReportPayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HistogramEntry {
    QByteArray name;
    std::array<std::uint32_t, 5> counts{}; // A, C, G, T, Ambiguity
};

struct BaseMark {
    char letter = 'N';
    std::int32_t position = 0;
    bool flag = false;
};

inline constexpr int kChromatogramWindow = 321;

struct ChromatogramRecord {
    QByteArray title;
    std::int32_t ceiling = -1;
    std::int32_t variantIndex = -1;
    bool forward = true;
    QVector<BaseMark> editedBases;
    QVector<BaseMark> calledBases;
    QVector<QVector<std::uint16_t>> channels;
};

QVector<HistogramEntry> ReadFrequencyHistogram(const QByteArray& text);
QVector<ChromatogramRecord> ReadChromatogramRecordList(const QByteArray& text);

// The writer's text form of a record list (the inverse of the reader), for tests and fixtures.
QByteArray WriteChromatogramRecordList(const QVector<ChromatogramRecord>& records);

}  // namespace Glancer
