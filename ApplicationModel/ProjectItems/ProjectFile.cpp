/*
 * Saves a project's contents to one text file and builds them up again from it. Saving assembles
 * the whole text in memory, section by section, and then writes it in one go; loading reads the
 * whole file and hands one section after another to the branch for its kind. The two directions
 * share the lane order and the statistics order, so a change to what one writes has to be matched
 * in the other. Loading depends on section order: an item's archive first, then its scalars, then
 * a fragment's data.
 */
#include "ApplicationModel/ProjectItems/ProjectFile.h"

#include "Model/BaseContainer.h"
#include "Model/Contig.h"
#include "Model/Exception.h"
#include "Model/ExperimentalData.h"
#include "Model/Fragment.h"
#include "Model/ModelArchive.h"
#include "Model/ModelTextIArchive.h"
#include "Model/OriginalData.h"
#include "Model/ProjectContents.h"
#include "Model/PropertyMap.h"
#include "Model/TraceContainer.h"
#include "Model/TraceStatistics.h"
#include "Utilities/TextArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <boost/make_shared.hpp>
#include <boost/serialization/vector.hpp>

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// Reads the sections of a file already in memory; every count is checked against what is left.
class SectionReader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit SectionReader(const std::string& text) : text(text) { }

    // Steps past the newline it finds, so position is at most the text's size, which keeps the
    // subtraction in section from wrapping.
    std::string line()
    {
        const std::size_t end = text.find('\n', position);
        if (end == std::string::npos)
            throw std::runtime_error("project file ends inside a line");
        std::string result = text.substr(position, end - position);
        position = end + 1;
        return result;
    }

    // Reads "<kind> <count>" and the count bytes after it; false at "end".
    bool section(std::string& kind, std::string& body)
    {
        std::istringstream header(line());
        std::uint64_t count = 0;
        header >> kind;
        if (kind == "end")
            return false;
        // Reading the number must use up the line: "contig 12" is accepted, "contig 12 x" leaves
        // eof unset and is refused.
        if (!(header >> count) || !header.eof())
            throw std::runtime_error("project file has a malformed section header");
        // The body needs count bytes plus its closing newline, so count has to be smaller than
        // what is left. With 5 bytes left, 4 passes and 5 is refused.
        if (count >= text.size() - position)
            throw std::runtime_error("project file section is longer than the file");
        body = text.substr(position, std::size_t(count));
        position += std::size_t(count);
        if (text[position++] != '\n')
            throw std::runtime_error("project file section is not terminated");
        return true;
    }

private:
    const std::string& text;
    std::size_t position = 0;
};

// The byte count frames the body, so the body may hold newlines or text that looks like a header.
// Kind "scalars" and body "abc" give "scalars 3", a newline, "abc" and a newline.
void appendSection(std::string& out, const char* kind, const std::string& body)
{
    out += kind;
    out += ' ';
    out += std::to_string(body.size());
    out += '\n';
    out += body;
    out += '\n';
}

// Both tracesArchive and readTraces walk this array, so its order is part of the file format:
// reordering it would mix up the lanes of existing files.
constexpr HXModel::TraceLaneID projectFileTraceLanes[] = {HXModel::TraceLaneA, HXModel::TraceLaneC, HXModel::TraceLaneG,
                                                          HXModel::TraceLaneT};

// The six trace statistics in the order the "traces" section holds them.
auto projectFileTraceStatistics(HXModel::TraceStatistics& statistics)
{
    // Returns pointers into the caller's object, which lets one list serve both writing and
    // reading; they are valid only as long as that object lives.
    return std::array<int*, 6> {&statistics.maxSampleValue.value,           &statistics.minSampleValue.value,
                                &statistics.maxSampleAtBaseCall.value,      &statistics.tenthHighestSampleAtBaseCall.value,
                                &statistics.ave1st20SampleAtBaseCalls.value, &statistics.ave1st50SampleAtBaseCalls.value};
}

std::string originalBasesArchive(const HXModel::BaseContainer& bases)
{
    std::ostringstream stream;
    {
        // The inner scope destroys the archive before the text is taken, so whatever it writes on
        // closing is included.
        HXUtilities::TextOutputArchive archive(stream);
        archive << bases;
    }
    return stream.str();
}

std::string tracesArchive(const HXModel::ExperimentalData& data)
{
    HXModel::TraceStatistics statistics = data.statistics;
    const HXModel::TraceContainer& traces = *data.traces.get();
    std::ostringstream stream;
    {
        HXUtilities::TextOutputArchive archive(stream);
        for (int* value : projectFileTraceStatistics(statistics))
            archive << *value;
        for (const HXModel::TraceLaneID lane : projectFileTraceLanes)
            archive << traces.getTrace(lane, true);
    }
    return stream.str();
}

// Every count in the archive is checked against its own size before anything is allocated.
HXModel::BaseContainer readOriginalBases(const std::string& body)
{
    std::istringstream stream(body);
    HXModel::ModelTextIArchive archive(stream, body.size());
    HXModel::BaseContainer bases;
    archive >> bases;
    return bases;
}

void readTraces(const std::string& body, HXModel::ExperimentalData& data)
{
    std::istringstream stream(body);
    HXModel::ModelTextIArchive archive(stream, body.size());
    // Statistics and traces are read into locals and stored at the end, so an archive that breaks
    // off half way throws with data unchanged.
    HXModel::TraceStatistics statistics = data.statistics;
    for (int* value : projectFileTraceStatistics(statistics))
        archive >> *value;
    auto traces = boost::make_shared<HXModel::TraceContainer>();
    for (const HXModel::TraceLaneID lane : projectFileTraceLanes)
        archive >> traces->lane(lane);
    data.statistics = statistics;
    data.traces = HXModel::Provider<HXModel::TraceContainer>(traces);
}

// What a fragment carries beyond its archive and scalars, from format 3 on: the bases it was first
// read with, and its trace file's properties and its chromatogram.
void appendFragmentData(std::string& out, const HXModel::Fragment& fragment)
{
    if (fragment.hasOriginalData())
        appendSection(out, "original", originalBasesArchive(fragment.originalData().bases()));
    // The experiment goes first because load refuses traces for a fragment that has no
    // experimental data yet.
    if (const HXModel::ExperimentalData* const data = fragment.experimentalData()) {
        appendSection(out, "experiment", data->properties.toXml());
        appendSection(out, "traces", tracesArchive(*data));
    }
}

} // namespace

ProjectFile::ProjectFile(std::string path) : filePath(std::move(path)) { }

// Checks the magic line and the format before touching contents, then adds items as their sections
// are read. When a later section is damaged, contents keep what was added before the throw, and
// the path and flags at the end are not set.
void ProjectFile::load(HXModel::ProjectContents& contents)
{
    QFile file(QString::fromStdString(filePath));
    if (!file.open(QIODevice::ReadOnly))
        throw HXModel::FileSharingException(0, file.errorString().toStdString());
    if (std::uint64_t(file.size()) > maximumFileSize)
        throw HXModel::IOException(0, "file too large");
    const QByteArray bytes = file.readAll();
    const std::string text(bytes.constData(), std::size_t(bytes.size()));

    SectionReader reader(text);
    // The prefix is compared before line is called, so that a foreign file without a newline gives
    // the IOException rather than the reader's runtime_error. The second test refuses a first line
    // that goes on after the magic text.
    if (text.compare(0, std::strlen(magicLine), magicLine) != 0 || reader.line() != magicLine)
        throw HXModel::IOException(0, "not a companion project");
    int format = 0;
    {
        std::istringstream formatLine(reader.line());
        std::string word;
        if (!(formatLine >> word >> format) || word != "format" || format < 1)
            throw std::runtime_error("project file has no format line");
    }
    if (format > currentFormat)
        throw HXModel::IOException(0, "written by a newer version");

    std::string kind;
    std::string body;
    // The items the next "scalars" sections belong to, in order: a contig, then its fragments in
    // the contig's order; a loose fragment alone. They are read after the item is added, since
    // adding a contig works out its consensus, which stamps its date.
    std::deque<HXModel::Sequence*> awaitingScalars;
    // The fragment whose scalars came last: the "original", "experiment" and "traces" sections that
    // follow them are its own. Traces come after the experiment they belong to.
    HXModel::Fragment* dataOwner = nullptr;
    const auto owner = [&dataOwner, &kind]() {
        if (!dataOwner)
            throw std::runtime_error("project file has a section \"" + kind + "\" for no fragment");
        return dataOwner;
    };
    try {
        while (reader.section(kind, body)) {
            if (kind == "properties") {
                contents.setProperties(HXModel::PropertyMap(body));
            } else if (kind == "contig") {
                HXModel::Contig* contig = HXModel::readContigArchive(body).release();
                contents.addContig(contig);
                // Drops entries left from the item before, as in a format 1 file, which has no
                // scalars to use them up. A contig with fragments r1 and r2 gives the queue
                // contig, r1, r2; three scalars sections empty it and a fourth is refused.
                awaitingScalars.assign(1, contig);
                awaitingScalars.insert(awaitingScalars.end(), contig->fragments().begin(), contig->fragments().end());
                // Until the next scalars arrive, a data section has no owner and is refused
                // instead of landing on a fragment of the previous item.
                dataOwner = nullptr;
            } else if (kind == "fragment") {
                HXModel::Fragment* fragment = HXModel::readFragmentArchive(body).release();
                contents.addFragment(fragment);
                awaitingScalars.assign(1, fragment);
                dataOwner = nullptr;
            } else if (kind == "scalars" && format >= 2) {
                if (awaitingScalars.empty())
                    throw std::runtime_error("project file has scalars for no item");
                awaitingScalars.front()->restoreScalars(HXModel::PropertyMap(body));
                dataOwner = awaitingScalars.front()->asFragment();
                awaitingScalars.pop_front();
            } else if (kind == "original" && format >= 3) {
                owner()->setOriginalData(HXModel::OriginalData(readOriginalBases(body)));
            } else if (kind == "experiment" && format >= 3) {
                owner()->setExperimentalData(std::make_unique<HXModel::ExperimentalData>(HXModel::PropertyMap(body)));
            } else if (kind == "traces" && format >= 3) {
                HXModel::Fragment* const fragment = owner();
                if (!fragment->experimentalData())
                    throw std::runtime_error("project file has traces before their experiment");
                // The traces go into a copy that then replaces the fragment's data, so the
                // properties from the experiment section stay with them.
                auto data = std::make_unique<HXModel::ExperimentalData>(*fragment->experimentalData());
                readTraces(body, *data);
                fragment->setExperimentalData(std::move(data));
            } else {
                // Also reached by a known kind that the file's format does not have yet, such as
                // "traces" in a format 2 file.
                throw std::runtime_error("project file has an unknown section \"" + kind + "\"");
            }
        }
    } catch (const std::runtime_error&) {
        // Rethrown as it is, so its concrete type survives; the next handler would reduce it to a
        // plain runtime_error.
        throw;
    } catch (const std::exception& error) {
        // Archive errors of the serialization library are damage too.
        throw std::runtime_error(error.what());
    }
    // Comes after the sections, so that the modified state is cleared once the last item has been
    // added.
    contents.setFilePath(filePath);
    contents.resetDirty();
    olderFormat = format < currentFormat;
    readOnly = !QFileInfo(file).isWritable();
}

void ProjectFile::save(const HXModel::ProjectContents& contents)
{
    std::string out = magicLine;
    out += "\nformat " + std::to_string(currentFormat) + "\n";
    appendSection(out, "properties", contents.properties().toXml());
    const auto appendScalars = [&out](const HXModel::Sequence& sequence) {
        HXModel::PropertyMap properties;
        sequence.getProperties(properties);
        appendSection(out, "scalars", properties.toXml());
    };
    // The order mirrors load's queue: the contig's scalars, then its fragments in the contig's
    // order, with a fragment's data directly after its scalars.
    for (const HXModel::Contig* contig : contents.contigs()) {
        appendSection(out, "contig", HXModel::writeModelArchive(*contig));
        appendScalars(*contig);
        for (const HXModel::Fragment* fragment : contig->fragments()) {
            appendScalars(*fragment);
            appendFragmentData(out, *fragment);
        }
    }
    for (const HXModel::Fragment* fragment : contents.fragments()) {
        appendSection(out, "fragment", HXModel::writeModelArchive(*fragment));
        appendScalars(*fragment);
        appendFragmentData(out, *fragment);
    }
    out += "end\n";

    QSaveFile file(QString::fromStdString(filePath));
    // The new file takes its place at commit; if opening, writing the full length or committing
    // fails, the flags below keep their values.
    if (!file.open(QIODevice::WriteOnly) || file.write(out.data(), qint64(out.size())) != qint64(out.size())
        || !file.commit())
        throw std::runtime_error("cannot write " + filePath + ": " + file.errorString().toStdString());
    readOnly = false;
    olderFormat = false;
}
