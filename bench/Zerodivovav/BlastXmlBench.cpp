// BLAST XML of 10 to 100 MB (made here, in the layout blastn writes with -outfmt 5) read once with the
// hit reader: the time, the hits per second and the peak memory.
#include "BenchSupport.h"
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"

#include <cstdio>
#include <string>

namespace {

// The document is always well formed: size is checked only between hits, so the text overshoots
// targetBytes by at most one hit plus the closing tags. A target below the prologue's length
// yields no hits.
std::string makeXml(std::size_t targetBytes)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<BlastOutput>\n<BlastOutput_program>blastn</BlastOutput_program>\n"
                      "<BlastOutput_iterations>\n<Iteration>\n<Iteration_iter-num>1</Iteration_iter-num>\n<Iteration_hits>\n";
    for (std::size_t hit = 1; xml.size() < targetBytes; ++hit) {
        const std::string n = std::to_string(hit);
        xml += "<Hit>\n<Hit_num>" + n + "</Hit_num>\n<Hit_id>gi|" + n + "|gb|AB" + n + ".1|</Hit_id>\n<Hit_def>Synthetic sequence " + n
            + " complete genome</Hit_def>\n<Hit_accession>AB" + n + "</Hit_accession>\n<Hit_len>5000</Hit_len>\n<Hit_hsps>\n";
        for (int hsp = 1; hsp <= 3; ++hsp) {
            // Starts vary from 1 to 4000, so the end, from + 120, stays under 5000. Both ends are
            // inclusive: hit 1, hsp 1 gives 138 + 1 = 139 to 259, which is 121 bases and matches
            // the align-len and the three 121-character strings.
            const int from = int((hit * 37 + hsp * 101) % 4000) + 1;
            xml += "<Hsp>\n<Hsp_num>" + std::to_string(hsp) + "</Hsp_num>\n<Hsp_bit-score>" + std::to_string(50 + hsp)
                + ".5</Hsp_bit-score>\n<Hsp_score>" + std::to_string(100 + hsp) + "</Hsp_score>\n<Hsp_evalue>1e-"
                + std::to_string(10 + hsp) + "</Hsp_evalue>\n<Hsp_query-from>" + std::to_string(from) + "</Hsp_query-from>\n<Hsp_query-to>"
                + std::to_string(from + 120) + "</Hsp_query-to>\n<Hsp_hit-from>1</Hsp_hit-from>\n<Hsp_hit-to>121</Hsp_hit-to>\n"
                + "<Hsp_query-frame>1</Hsp_query-frame>\n<Hsp_hit-frame>1</Hsp_hit-frame>\n<Hsp_identity>118</Hsp_identity>\n"
                + "<Hsp_align-len>121</Hsp_align-len>\n<Hsp_qseq>" + std::string(121, 'A') + "</Hsp_qseq>\n<Hsp_hseq>"
                + std::string(121, 'A') + "</Hsp_hseq>\n<Hsp_midline>" + std::string(121, '|') + "</Hsp_midline>\n</Hsp>\n";
        }
        xml += "</Hit_hsps>\n</Hit>\n";
    }
    xml += "</Iteration_hits>\n</Iteration>\n</BlastOutput_iterations>\n</BlastOutput>\n";
    return xml;
}

} // namespace

int main()
{
    int status = 0;
    // Sizes ascend because the peak is a high-water mark for the whole process and is not reset
    // between rounds; after a larger document, a smaller one would report the larger one's peak.
    for (std::size_t megabytes : { 10, 50, 100 }) {
        const std::string xml = makeXml(megabytes * 1000 * 1000);
        // The clock starts after the text is built, so only parsing is timed, though the peak also
        // counts the text itself.
        const auto start = std::chrono::steady_clock::now();
        BlastXmlHandler handler;
        const bool complete = parseResultXml(xml, handler);
        const double seconds = secondsSince(start);
        std::printf("%3zu MB: %zu hits in %.2f s (%.1f MB/s, %.0f hits/s), complete %d, peak resident %.0f MiB\n", megabytes,
            handler.items().size(), seconds, double(xml.size()) / 1e6 / seconds, double(handler.items().size()) / seconds,
            int(complete), peakResidentMiB());
        // One incomplete parse makes the exit code 1, yet the remaining sizes still run.
        status |= complete ? 0 : 1;
    }
    return status;
}
