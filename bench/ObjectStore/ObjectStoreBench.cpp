// Times the object store and SQLite (one table, one index, WAL) on the same work: create N
// records with a 64-byte blob and a signed key, commit, reopen, look every record up by ID and
// by key, iterate in key order, delete half and add them again, commit. Each engine and size
// runs in a child process so that its peak memory is its own: the child sets its high-water mark
// back to its resident size when it starts (what the parent held before the fork does not count),
// and each side's run keeps the same bookkeeping, the keys and a 4-byte ID for each record (SQLite's
// run once found its rows by i + 1 and kept no IDs: 4 MB at 10^6 records that only the store's
// peak held). Prints both and their ratio: wall time, CPU time (steadier than
// wall time on a loaded machine) and resident memory after the phase.
//
// The store runs under the memory budget the program itself uses (8 MiB of resident objects and
// blob bytes, the store's default). The goal, printed after each size with the figures against it,
// is every phase within 0.9 of SQLite's own time and the peak memory within twice SQLite's (it
// was within SQLite's time and four times its memory until the figures further below). A budget trades one for the other: at 10^6 objects 16 MiB kept the store at about
// 7 times SQLite's memory (SQLite itself holds about 9 MB). Under 8 MiB the store held about 5
// times until its page caches and its inner nodes' kept child edges, which grow outside the
// budget, were held to shares of it and made smaller: now under 4 times at 10^5 and 10^6 objects,
// and a lookup by key at 10^6 became about a quarter faster, near SQLite's time. Removing and
// adding half the records again still takes 2 to 3 times SQLite's time: nearly every change
// searches three trees (the ID index, the key index, the free list) whose inner nodes hold no
// keys, so each level asks several children's kept edges where the key falls, and spills leaves
// and objects to make room. Changed objects are written out ahead of the commit when the budget
// is reached, and the file stream holds changes up to a quarter of the budget before writing them
// ahead, so the resident memory follows the budget. Each such write-out read, journaled and wrote
// every page with calls of its own; neighbouring pages now go in one call each (at 10^5 objects
// 7,400 writes instead of 16,800), and at 10^6 removing and adding again took 9 and 18 per cent
// less CPU time in two runs side by side, still about 1.7 times SQLite's. Most compares of a search
// went through a leaf (a probe leaf holding a child's two ends, or the leaf itself), three virtual
// calls and a look-up of the key tag each; the selects now compare an ID or value index's entries
// from their values: at 10^5 and 3x10^5 objects the store's run takes a quarter fewer instructions
// under callgrind (8.73 G to 6.59 G, 28.9 G to 21.8 G), removing and adding again a sixth fewer
// (3.45 G to 2.88 G, 11.5 G to 9.5 G). At 10^6 two runs side by side on a loaded machine gave that
// phase 16.6 s of CPU before and 13.4 s after, then 23.9 s and 23.7 s: there the reads and spills
// to the budget weigh more, and it is still about twice SQLite's. What is left is spread over the
// searches of the three trees and the spilling to the budget. Each probe of an inner node still
// asked its child's kept ends through the leaf class's function and a virtual compare per end,
// and each leaf compared its entries with two virtual calls each; a search now prepares its key
// once as plain values and compares it inline with the bytes the kept ends and the leaves hold,
// reading the same nodes (the file is the same). Callgrind at 10^5 objects: the store's run 6.59 G
// to 5.73 G instructions, removing and adding again 2.88 G to 2.52 G; at 3x10^5, 21.8 G to 18.8 G
// and 9.5 G to 8.3 G. Five pairs of runs at 10^5 on a machine at load 11 to 13 (medians): that
// phase 0.97 s to 0.69 s, 2.2 to 1.75 times SQLite's, creating 1.4 to 1.1 times; two pairs at 10^6
// at load 15 to 17 (without the free list's leaves' inline compare): removing and adding again 2.2
// times to 1.9 and 2.0 (its CPU time the same, 17 to 18 s: there the reads and spills weigh most),
// creating 1.06 times to 1.0 and 0.9, iterating 1.4 times (the leaves are read back). Knowing a search's probes in advance from one pass over
// the children's last entries was tried and dropped: it asked as many compares as it saved. The
// count of probes a level (five or more for a key inside the tree) and the spilling remain. Then:
// the free list's search by mark, which every allocation from a freed block makes, never took its
// answer from the ends kept of leaves out of memory (it asked the select's value type for the
// tag) and read a leaf at every probe; searches for keys no two entries share (IDs, a value
// index's value and ID, marks, released blocks) ask about log2(n) children of an inner node
// instead of the first and the last before the others, and an ID being filed asks the last
// child first; value-index and free-list leaves move entries with one memmove, not three virtual
// calls an entry; the table of kept leaf ends starts again in place. The file's layout changes
// (where nodes land), not its format: --check on both builds gives the same digest for the
// files of either. Callgrind, the store's run at 10^5 objects: 5.52 G to 5.02 G instructions, the
// phases up to iterating 3.02 G to 2.86 G, removing and adding again 2.50 G to 2.16 G; at 3x10^5,
// 18.1 G to 16.5 G, 9.84 G to 9.34 G and 8.23 G to 7.15 G. Peak memory at 10^6 about 1.4 MB
// lower (some 3.6 times SQLite's). Wall times, old and new side by side on two cores of a loaded
// machine, moved from run to run by as much as the change is worth: removing and adding again
// went from 2.4 to 3.2 times SQLite's to 1.8 to 2.3 at 10^5, and stays about 2 to 2.5 times at
// 10^6; creating 1.0 to 1.2 times. Iterating at 10^6 read the leaves back and kept them until
// purges, each walking the inner nodes, made room: a scan now lets go of each leaf it has passed
// while memory is short, and in two pairs of runs it took 0.054 and 0.074 s against 0.087 and
// 0.142 s, 1.2 times SQLite's against 1.9 (it still reads every leaf from the file). Under
// the budget, removing and adding again at 10^6 makes about a million small writes (changed key
// index leaves spilled, a random one each time), and the system spent three times as long on each
// as on a fresh file: the file's pages had gone out 64 at a time, and the system keeps cached
// bytes in blocks as large as the writes that made them, each later write into a block costing in
// proportion to its size. The file now goes out at most four pages a write, each one positioned
// write that no longer asks the file's size first. And nearly every release of file space (objects
// removed in the order they were made) and every allocation (blocks taken again from the lowest)
// lands in the free-list leaf of the one before, which the database now remembers and checks
// instead of searching the tree of half a million free blocks again (the file comes out the same
// byte for byte). Callgrind at 10^5 objects: removing and adding again 2.12 G to 1.79 G
// instructions. Nine pairs of full runs side by side on cores 2 and 3 of a loaded machine
// (medians; SQLite's own time for the phase moved from 3.5 to 6.4 s at 10^6): at 10^6 that
// phase 13.7 s to 11.0 s of wall time, 13.2 to 10.5 s of CPU, 2.6 to 2.05 times SQLite's (1.7 to
// 2.7 from run to run); at 10^5 0.60 s to 0.54 s, 2.05 to 1.86 times. Looking up by key and
// iterating at 10^6, which read the file in small pieces, came out 5.7 to 6.3 s and 0.046 to
// 0.060 s (the runs overlapping): a small read costs a little more from the small blocks, but
// four runs each of four and of sixteen pages a write, store alone, told them apart in no phase.
// What is left of the phase at 10^6: the key index, out of which each record is taken and into
// which it goes back at a random key, a search of about four levels that reads the leaf back from
// the file when the budget let it go (about a third under perf), and the purges that make room,
// spilling changed leaves and objects to the file (over a third, two fifths of that writing out).
// Lookup by key at 10^6 spends about a fifth of its time in the system's read path: 1.2 million
// small reads for 10^6 lookups, a key index leaf 730,000 times (46,700 leaves), an ID index
// leaf 204,000 times and a record 183,000 times, at random places of a 121 MB file, far more than
// the budget holds. Reading through a read-only mapping of the file was measured and left: 10^6
// random 512-byte reads of that file took 0.7 to 1.2 us each as positioned reads and 0.16 us from
// a mapping, but a mapping's touched pages count as resident (117 MB, twelve times SQLite's
// peak); letting them go every 32 to 1,024 reads (with or without MADV_RANDOM) held the memory to
// 13 to 61 MB, and each read then faulted in 64 KiB of pages, 6.5 to 7.9 us a read. Nor does the
// size of a read matter much (288, 512 and 1,024 bytes: 0.64 to 0.92, 0.69 to 0.73 and 0.72 to
// 0.78 us): the cost is the call. A purge writes an ID index leaf just before the objects it
// lists, and 140,000 of the ID index leaves read back were followed by a read of their object
// within 4 KiB; reading such a leaf 4 KiB ahead (its class known from its kept ends) and keeping
// the bytes for the object saved 75,000 reads, but asking the table of ends before the read
// waited for memory about as long as the reads saved, so it was left. What changed: pages read
// one after the other come from the file eight at a time where each took a part of the page and
// then the rest (lookup by ID at
// 10^6, 69,450 reads to 10,035; removing and adding again, 845,000 to 796,000), and two waits for
// memory in the stream went (a leaf's ends are prefetched with the slots after them, pages found
// lately are asked for in slots before the page table's tree), the stream's own share of a lookup
// by key falling from 5.3 and 5.8 to 4.1 and 3.7 per cent under perf. The file is byte for byte
// the same, and the instructions too (callgrind at 10^5: 3.00 G up to iterating, 1.74 G removing
// and adding again); wall and CPU times of one build moved by up to 40 per cent from run to run
// here, more than these changes are worth: lookup by key came out 0.9 to 1.9 times SQLite's CPU
// time in eight full runs, four of each build.
// A third argument gives another budget (the goal is printed against it all the same); a run that
// fails names the phase.
//
// Usage: ObjectStoreBench [largest count, default 1000000] [folder for the files, default /tmp]
//                         [memory budget in MiB (fractions allowed), default the store's own, 8]
//                         [smallest count, default 1000: the counts run up from it by tens]
// For profiling one phase: RW_BENCH_ENGINE=store (or sqlite) runs that engine alone, the other's
// columns left at zero, and RW_BENCH_PHASES=6 stops each run after iterating (the last phase,
// removing and adding again, takes longest). Neither is set by default. RW_BENCH_REPEATS (default
// 3) is how many times each engine runs at each size: the two take turns, each phase prints the
// median of the runs' times and the least and most of the turns' ratios, and the peak memory is
// the largest of the runs'.
//
//        ObjectStoreBench --check <store file> <count>
// reads a store file a full run of <count> records left behind, read-only, and checks that it holds
// exactly the records the run ends with (each key and blob once, in key order by the key index),
// then prints a digest of them in ID order. Another build of the store reading the same file must
// print the same digest: how a change to the store is checked against files of the build before it.
//
// Removing and adding again looked every record up by ID first, and each new record went into the
// ID index after the last, a search of the whole tree each time though consecutive IDs share a
// leaf; and every filing and removal looked its class up in the class index more than once. An
// index root now remembers the path to the leaf its last search by one ID ended in and answers
// there when the ID lies within that leaf's ends (or past the last entry of the tree's last leaf),
// and the class index's root leaf remembers the entry of the class found last (at 10^5 objects the
// file is the same byte for byte but its identity; at 10^6 a search answered in the leaf leaves out
// what the tree's search did on its way down, the nodes it read back and the edges it kept, so the
// purges to the budget come at other moments, and 0.15 % of the file's bytes differ, its length the
// same: either build reads the other's file with the same --check digest). Callgrind, store alone:
// at 10^5 objects that phase 1.741 G to 1.515 G instructions, the phases up to iterating 3.00 G to
// 2.25 G; at 10^6, 23.1 G to 20.5 G and 37.8 G to 30.8 G. Eight pairs of full runs side by side on
// two cores (medians of CPU time): removing and adding again 0.455 s to 0.356 s at 10^5 (2.1 to 2.0
// times SQLite's) and 9.6 s to 9.1 s at 10^6 (2.2 to 2.0 times), looking up by ID at 10^6 0.86 s to
// 0.41 s. What is left of the phase (10^5, callgrind): the key index, searched at a random key to
// take each record out and again to file it (about a quarter), the two allocations and two releases
// of file space a record makes (another quarter), and the purges to the budget (an eighth).
// At 10^6 the phase's wall time ran ahead of its CPU time by up to seven seconds: each
// spill that journaled a page new to the journal synced the journal before writing the file, and
// with the key index leaves all over the file nearly every spill did, 486 syncs in the run (2.1 s
// under strace; SQLite's WAL syncs only at its commits). A spill now journals the whole
// block of 16 pages around each page it writes, and the later spills into those blocks sync
// nothing: 30 syncs in the run, 0.9 s. And a record and its bytes now take one block of file space (placed
// together, removed in one release), one search of the free list where there were two, and the
// block a removed pair leaves fits the next pair exactly. Three full runs of each build side by
// side at a load of 13 to 25 (ratios of the phase to SQLite's): at 10^5 1.31, 1.20, 1.65 before,
// 1.26, 0.98, 1.21 after; at 10^6 1.41, 1.79, 1.12 before, 1.30, 1.14, 1.00 after, the other
// phases within SQLite's time in most runs (iterating at 10^6 0.63 to 1.34 either way). Peak
// memory 3.5 to 3.7 times SQLite's either way. What is left of the phase at 10^6 (perf): the
// purges that write changed key index leaves out (a third, most of it the writes), the key index
// searches reading leaves back (a third, a third of that the reads); the key index (47,000 leaves,
// 15 MB were they all resident) does not fit the 8 MiB budget, of which the inner nodes of the three trees
// take about a third (reckoned from their counts and sizes, not measured).
// Then, of the releases the removals make, nearly nine in ten searched the free-space tree though
// the database remembers the leaf of the one before: a block placed between two free blocks of a
// leaf (records removed in the order they were made, with the ones left standing between them)
// was placed by the leaf's own search, which never hinted the leaf; it does now, and a block after
// the hinted leaf's last one and clear of the next leaf's first (known from the ends kept of that
// leaf) goes into the hinted leaf. And a key index leaf below half full asked both its neighbours
// whether one had room at every removal, reading them back from the file to learn that neither
// had; the counts kept of neighbours out of memory answer that now. Callgrind, store alone at
// 10^5 objects: releasing 164 M to 99 M instructions, removing and adding again 1,143 M to
// 1,081 M, the whole run 2,855 M to 2,793 M; strace at 10^6, the store's whole run: 2,045,000 to
// 1,999,000 reads and 961,000 to 943,000 writes. The file's layout moves (0.03 % longer at 10^5
// and 10^6), not its format: --check gives the same digest for either build's files read by
// either. Three full runs of each build in turn on one core at a load of 2 to 4: the phase at
// 10^5 0.66, 0.61, 0.65 s before, 0.53, 0.50, 0.63 s after (1.53, 1.28, 1.31 times SQLite's
// before, 1.32, 1.19, 1.56 after), at 10^6 12.1, 15.5, 15.1 s before, 11.5, 12.9, 13.6 s after
// (1.26, 1.28, 1.31 before, 0.86, 1.03, 1.40 after); SQLite's own time there went from 9.6 to
// 13.3 s between runs, and at a load of 8 to 21 either build's ratios spread from 0.9 to 2.2. During
// the phase at 10^6 some 15,000 of the key index's 47,000 leaves are resident, nearly all of them
// changed, beside the inner nodes of the three trees (3,200 of 592 bytes); a freed-block pool for
// the nodes a purge frees by the thousand was tried (2 % fewer instructions at 10^5) and left: it
// kept a megabyte resident beside the budget, peak memory 3.7 to 3.9 times SQLite's.
// One run of either engine moved by a half from run to run here (SQLite's own CPU time for removing
// and adding again at 10^5 went from 0.23 to 0.42 s between runs), more than a change to the store is
// likely worth: each engine now runs three times at each size, the two taking turns, and each
// phase prints the median with the least and most of the turns' ratios. Making the key index leaves
// denser in memory was measured and left: entries in a block of their own sized to the count (in
// steps of four) made a leaf of 21 entries 264 bytes against the budget instead of 312, and at
// 3x10^5 objects the store's run read 4 % fewer times (149,700 to 144,100 reads) but took longer
// (by key 1.24 to 1.48 s, removing and adding again 2.17 to 2.39 s; at 10^6, 10.3 to 12.8 s before
// and 14.2 to 14.9 s after): the entries a search compares lie apart from the leaf, a miss more at
// every leaf, and the budget holds only a sixth more leaves. The index does not fit the budget in
// any such form: its 10^6 entries are 8 MB as stored (ID and key, four bytes each) and 15 MB as
// 47,000 leaves in memory; at 10^6 the budget then holds some 13,400 to 14,400 leaves of 312 bytes
// (key index and free list) and 3,600 to 4,100 inner nodes of 592 bytes, counted during the phase.
// A budget of 12 MiB took the phase from 12.6 s to 9.3 s, but the peak memory to 4.5 times
// SQLite's. Halving a search's probes of the kept edges (the steps that put the key before a
// child's first entry or beyond its last decided on those two compares) saved 0.5 % of the
// instructions at 10^5 and was left too: a search's own overhead at each level, some 400
// instructions, is spread over the steps it takes, not in the probes.
// Where those 400 go (callgrind at 10^5, the inner node's search called 940,000 times): some 30 to
// its start, 73 to deciding whether the key is one no two entries share and prefetching the kept
// edges, 82 to the loop over the children, 52 to the compares of kept ends, 55 to the calls into
// the child it goes down to. Placing the children the key lies outside from their kept values
// alone, probing only the one it ends in, took removing and adding again from 1,078 M to 1,068 M
// instructions, no difference in three timed runs of each build, and made every inner node 8 bytes
// larger: left. A plain array of the children's keys would save those probes and no more; the rest
// of a level is the search's own start and the calls down a level.
// Those calls down: a search for a key no two entries share (an ID, a value index's value and
// ID as filing and removal make it, a free block's mark) now goes down the levels in one loop,
// each level placed by the same probes of its children's kept edges as before, each end one
// integer compare inline, and the search level by level takes over at a level whose probes need
// more than the kept values (a child that is not a leaf in memory and whose edges are not known,
// the key inside an inner child's last leaf, where that search asks the child twice): the same
// nodes are read in the same order and answer the same. A lookup of one object by its ID in a
// class of this file alone (no subclasses, no home file) searches the class's ID index directly
// instead of going through the walk over the class, its key choice and the run of equal entries.
// Callgrind, store alone at 10^5 objects (the phase from the end of iterating): removing and adding
// again 1,140 M to 1,068 M instructions with the loop and 1,041 M with the lookup as well, the
// phases up to iterating 1,740 M to 1,678 M and 1,629 M, the whole run 2,880 M to 2,746 M and
// 2,670 M; a lookup by ID 2,170 to 1,620 instructions in that phase. The loop with its probe as a
// call of its own took the phase only to 1,129 M. The files are byte for byte the same but for
// the database's ID (two bytes) at 10^5 and 10^6, and --check gives the same digests for either
// build's files read by either. Full runs on one core at a load of 4 to 20, the builds in turn
// (nine of the build before, six with the loop alone, three with both; medians, least and most):
// the phase at 10^5 0.43 s (0.34 to 0.69) before, 0.38 s (0.33 to 0.47) and 0.30 s (0.27 to
// 0.38) after, but SQLite's own time fell as much in the later runs (0.28, 0.27, 0.20 s), so 1.49,
// 1.44 and 1.49 times SQLite's; at 10^6 8.5 s (6.6 to 11.2) before, 8.6 s (7.2 to 10.0) and 8.6 s
// (8.4 to 8.8) after, 1.55, 1.54 and 1.69 times. A tenth of the phase's instructions is less than
// these runs move by. What is left of the phase at 10^5 (callgrind, 1,041 M): placing and releasing
// the records' file space 231 M, the purges to the budget 154 M, the key index searches 150 M (some
// 1,500 instructions each, a whole search), the lookups by ID 81 M, taking entries out of leaves and merging them 61 M, the commit 55 M,
// and making and freeing the key selects of filing and removal 42 M.
// A removed object stayed, with its bytes loaded, until a purge let go of it: removing half of 10^5
// records filled most of the 8 MiB budget with them, and the purges that made room wrote index
// leaves and new records out early. It now goes as soon as only its transaction holds it, while the
// database is at rest (18 purges in the phase at 10^5, 13 now). A free-list leaf goes to and from
// the file stream in one piece, and the key a value index makes for each filing takes a slot of
// memory of its own. Callgrind at 10^5, the phase: 1,121 M to 1,070 M instructions (the file the
// same byte for byte but where purges now come at other moments: 0.14 % of the bytes at 10^6, same
// length, --check the same both ways). Six runs of each build in turn on one core at a load of 5 to
// 20 (medians): the phase at 10^5 0.424 s to 0.366 s, 1.52 to 1.39 times SQLite's; at 10^6 9.07 s
// to 8.64 s, 1.62 to 1.45 times. Keeping spare page buffers up to both page limits saved 0.2 % of
// the instructions and was left. With the one-loop descent above, three full runs of each in turn
// on one core: the phase at 10^5 0.347 to 0.411 s before, 0.334 to 0.356 s after; at 10^6 7.9 to
// 9.0 s before, 7.6 to 8.4 s after; SQLite's own time moved from 0.18 to 0.32 s and from 4.3 to
// 6.2 s between the runs, and the ratios spread from 1.2 to 2.2 either way.
// Of that phase's 944 M instructions at 10^5, placing and releasing the records' file space took
// some 200 M, nothing in it large: each release and allocation looked its length up in the summary
// of free blocks by length and its 64 KiB run in a second map (some 280 and 290 instructions a
// change), and a free-list leaf took or gave each block through the node's general insertion and
// removal, a dozen virtual steps. The summary now remembers the length and the run it changed last,
// which nearly every release and allocation asks for again (a record's block has the length of the
// one before and lies in its 64 KiB), and a free-list leaf that neither splits nor may merge, with
// no iterator on it, shifts its entries in one copy. The file is the same byte for byte but for the
// database's ID at 10^5 and 10^6, and --check gives the same digest for either build's files read
// by either. Callgrind, store alone at 10^5: removing and adding again 944 M to 923 M instructions
// (the releases 103 M to 92 M, the allocations 98 M to 89 M), the phases before it the same, 1,629 M.
// Five full runs of each build in turn on one core at a load of 3 to 10 (medians): the phase at 10^5
// 0.246 s before and 0.247 s after (1.05 and 1.02 times SQLite's), at 10^6 6.72 s and 6.66 s (0.99
// and 1.03 times); a fiftieth of the phase is less than one run moves by. Tried and left: keeping
// the leaf hinted before the last as a second place to look (an index node released between two
// records' blocks took the hint elsewhere and sent the next record's release to the tree): the
// releases' searches of the tree fell from 7,400 to 5,400 and the allocations' from 4,500 to none,
// the phase by 2 M instructions only, as each miss now tried two leaves; and a release before the
// hinted leaf's first block went to the end of the leaf before it, where the tree's search puts it
// at the start of the next. Holding releases back until the commit, so that an added record takes a
// removed one's block without the free list, would hold every block the removals free until the
// additions take them again, as all removals come first: 50,000 blocks at 10^5, 500,000 at 10^6
// (some 4 MB beside the budget, past four times SQLite's peak); a batch of bounded size saves
// nothing here for the same reason.
// A database at rest kept an eighth of the budget free for the next filing, and each purge at rest
// freed that much: the objects held six to seven eighths of the budget, and at 10^6 records, whose
// key index is twice the budget, what was left free was key index leaves read back and written out
// again. It keeps a sixteenth now (a small budget its eighth, up to the smallest purge). Counted
// for removing and adding again at 10^6, store alone (the run is the same each time): 713,870 to
// 613,453 reads and 631,551 to 544,538 writes; a thirty-second read 566,393 times and wrote
// 503,235 but took the peak memory at 10^5 to four times SQLite's (23.1 MB, against 20.5 MB before
// and 21.7 MB with a sixteenth). Callgrind at 10^5, that phase: 967 M to 958 M instructions. Full
// runs of the builds in turn on one core, six before and five after, other builds running during
// most (medians): at 10^6 the phase 6.18 s to 5.98 s, its CPU time 5.87 to 5.65 s, 0.98 to 0.91
// times SQLite's (whose own time was 0.2 s longer in the later runs); at 10^5 0.249 s to 0.243 s,
// less than the runs move by; but looking up by key at 10^6, where purges at rest now come twice as
// often, 4.17 s to 4.39 s (0.57 to 0.59 times SQLite's). Peak memory at 10^5 3.6 to 3.7 times
// SQLite's before and 3.8 after, at 10^6 3.6 to 3.7 either way. At 10^6 the reads of the phase
// are key index leaves (462,000 of 566,000 with a thirty-second), free-list leaves (77,000) and ID
// index leaves (32,000); with an eighth, the purge's walk over the inner nodes (about 58,000
// entries a purge, nine in ten with no child in memory) was some 3 % of the phase under perf, most
// of it misses on the children it visits, and the walk per byte freed is the same whatever a purge
// frees. Tried and left: purging the class tree before the free list kept the free list whole at
// 10^5 (2 % fewer instructions) but at 10^6 read 40 % more (the free list then crowded the key
// index out); letting the free list's inner nodes go in the first round wrote 10 % fewer times
// and read 8 % more; keeping the hinted free-list leaves through a purge saved 400 reads; letting
// the ID index's inner nodes go in the first round read 8 % and wrote 11 % less in that phase, its
// peak memory a megabyte lower, but looking up by key, whose records are found by ID at random,
// read 1.82 million times up to iterating instead of 1.22 million and took 6.6 s instead of 4.6 s.
// A first fit asked the summary for the lowest block of every length at or above the wanted one:
// here, with blocks of a few lengths, a short walk, but a project's file holds free blocks of tens
// of thousands of lengths, and while a 28,000-read assembly stored its contigs that walk grew with
// them, some 20 times from 7,000 reads to 28,000 (under perf 2.3 % of that assembly's samples with
// the tree steps it took). The summary now keeps each length's lowest block in a set by mark, and
// the first fit is the first there long enough (0.3 % of the samples). The set is brought up to
// date when a first fit is asked for: kept at every change it cost 10 M instructions of this phase
// at 10^5, which fits exactly every time. Callgrind, store alone at 10^5, removing and adding again
// with this and the two changes above: 947 M instructions before, 920 M after.
// Of those 920 M, the ordered descent gave a whole level over to the search by probes some 24,000
// times (about 2,000 instructions each) where the edges kept of an inner child had been forgotten,
// nearly always because its first or last leaf had just changed: they are now found again from the
// nodes in memory and the ends the stream keeps, as that search finds them, and the descent goes on
// (5,600 such levels are left, where finding them would read a node). The journal's checksum kept
// its four lanes in an array that the compiler left in memory, 48 instructions every 32 bytes; as
// four named values the sums are the same at some 28 per 32. And a release of another length than
// the one that left the release hint, which the hinted leaf does not take (an index node let go of
// between two records' blocks), leaves the hint where it was: the releases that searched the
// tree fell from 7,439 to 5,500, nearly all of those index nodes'. Callgrind, store alone at 10^5,
// removing and adding again: 921 M to 906 M, 900 M and 896 M instructions with each in turn. The
// file is the same byte for byte after the first two; with the third its layout moves (0.03 %
// longer at 10^5 and 10^6), and --check gives the same digests for either build's files read by
// either. Eight pairs of runs at 10^5 in turn on one core (medians): the phase 0.250 s to 0.237 s
// (0.232 to 0.320 before, 0.226 to 0.245 after), its CPU time 0.212 to 0.203 s, 1.03 to 0.98
// times SQLite's (0.99 to 1.25 before, 0.94 to 1.10 after, SQLite's own 0.22 to 0.32 s); at 10^6
// two full runs of each, 5.9 and 6.6 s before, 6.6 and 6.7 s after, and four store alone of each,
// 5.4 to 6.4 and 5.7 to 7.1 s of CPU: the runs there move by more than a thirtieth of the phase.
// Tried and left: spare arrays of kept edges (32 beside the budget) for inner nodes read back,
// whose 1,280-byte arrays each made the allocator merge every small block freed since its last
// such request (9.6 M): the merging moved to the next large request, and the phase fell by 3 M;
// and the same rule for allocations (the hint kept through a search of the tree for a block of
// another length): those searches fell from 4,464 to 2,589, the phase by 0.2 M.
// Removing and adding again at 10^5 objects, store alone, took some 0.24 s of wall time: 0.16 s
// of user time, 0.03 to 0.05 s of system time and the rest waiting for syncs (six of the journal,
// the first after 1.4 MB of it, then five of some 2 MB each, the commit's of the file, two of the
// folder). Its system calls were 9,245 reads and 7,045 writes: 4,740 reads of 512 bytes (objects
// and index nodes read back), and 4,060 of whole pages read in because a record went into a page
// apart from the bytes written there before (records added again into the blocks of removed ones,
// between the records that stay), 2,430 of them the page after the one read in before. Such a
// page now comes in one read with up to seven pages after it that the cache lacks: in that phase
// 6,990 reads and 6,493 writes (the pages read whole go out whole, up to four a write), before it
// 9,934 and 1,262 instead of 11,479 and 1,578. The file is the same byte for byte but for the
// database's ID at 10^5 and 10^6, --check gives the same digests for either build's files read by
// either, and the phase's instructions are the same (896 M). Ten pairs of runs at 10^5 in turn on one core (medians): the phase 0.253 s before and
// 0.251 s after, SQLite's 0.245 and 0.255 s, 1.02 and 0.99 times (0.91 to 1.31 and 0.79 to 1.03
// from pair to pair); one full run of each at 10^6, 6.39 s and 6.35 s, 0.99 and 0.98 times; the
// store's peak memory some 50 kB higher, 3.74 to 3.84 times SQLite's before and 3.75 to 3.88 after.
// What the phase's 896 M instructions hold that is not yet said above: marking objects changed
// (86 M) is 623,000 calls, 473,000 of them index nodes changed by an entry filed or taken out,
// each walking up the nodes above it to forget kept edges (29 M, two virtual calls a level), and
// 301,000 that reach the database, half of them to join or leave the laundry (only 3 % of those
// node changes come twice in a row for one node with nothing kept since). The 5,500 searches of
// the free-space tree that releases make are index nodes' blocks, elsewhere in the file: 4,190 lie
// past the first block of the leaf after the hinted one, 1,280 before the hinted leaf's first.
// Placing a release of the records' length that reaches past the next leaf's first block in that
// leaf (under the same parent, read back when out of memory) saved 300 of them, 0.4 % of the
// phase's instructions, and was left; for every length it took the hint away from the records
// and made 25,450. The nodes merged away (5,600 releases) and those split off (7,150 placements,
// some 1,800 instructions each) come in the two halves of the phase, so their blocks could be
// reused only if held from the removals to the additions. Journaling the whole file at a spill
// whose blocks covered more than half of it was left too: no spill here did (the first covered
// 1.4 MB of 11.7 MB).
// The index nodes merged away while records are removed (5,600 at 10^5) and those split off
// while they are added again (7,150) went through the free list one by one, each release and
// placement a search of its tree. A merged node's block is now held, by length, for the next
// node placed, and a commit gives what is left to the free list before anything is written (a
// revert forgets the held blocks, as the merged nodes come back to them). And the walk up a
// tree that every entry filed or taken out makes (forgetting the kept edges above it) asked each
// node what it was through two virtual calls: a byte of its own in the object's padding tells
// an inner node now. Callgrind, store alone at 10^5, removing and adding again: 894 M
// instructions before, 879 M with the byte, 827 M with the held blocks too; the phases up to
// iterating 1,615 M to 1,609 M. The file's layout moves, not its format: at 10^5 it ends 11.70 MB
// long instead of 12.11 MB, at 10^6 116.9 MB instead of 121.0 MB, and --check gives the same
// digests for either build's files read by either. Eight pairs of full runs at 10^5 in turn on
// one core (medians): the phase 0.235 s to 0.219 s (0.217 to 0.278 before, 0.211 to 0.235 after),
// SQLite's own 0.234 and 0.237 s, 0.99 to 0.92 times (0.93 to 1.08 before, 0.60 to 0.96 after);
// two full runs of each at 10^6, 6.18 and 5.88 s before, 5.06 and 5.32 s after (0.99 and 0.93
// times SQLite's before, 0.81 and 0.89 after), and three store alone of each, 5.62 to 5.89 s
// before and 4.92 to 5.32 s after. Peak memory at 10^6 34.7 MB to 33.8 MB (3.66 to 3.58 and
// 3.61 times SQLite's), at 10^5 the same, 3.72 to 3.89 times either way. Tried and left:
// starting the write-back of the pages a spill wrote at once (so that the commit's sync of the
// file waits less): in a test of 3,000 page writes over 12 MB in ten spills, the final sync
// fell from 11-14 ms to 6-8 ms but the writing took 15 to 30 ms longer on the same core. Holding
// the records' released blocks as well (at most 65,536): at 10^5 the phase fell to 716 M
// instructions and 0.21 s store alone, but at 10^6, where most releases then went to the free list
// all the same, it took 5.7 s (6.0 s before, 4.9 to 5.3 s with the nodes' blocks alone) with 1.2 MB
// more at the peak, and a record's bytes released apart from it no longer reached the free list
// at once. Prefetching the kept edges of the two children the next step of an ordered descent may
// probe, before comparing the one at hand, told apart nothing in eight pairs of runs at 10^5.
// The peak memory at 10^6 objects was 3.6 times SQLite's, and under a heap profile (massif, store
// alone) the store held 13 MB beside its 8 MiB budget at the peak, while removing and adding again:
// the file stream's pages 3.9 MB (changes 2.4, the read cache 1.5), the inner nodes' kept child
// edges 3.4 MB (an array for 32 children in every inner node in memory), the summary of free blocks
// 3.3 MB (half a million blocks at 6.6 bytes each), the table of ends of leaves out of memory
// 2.1 MB and the laundry 0.5 MB; the run itself held 8 MB (keys and IDs). The summary now keeps
// each block as a 2-byte offset within its 64 KiB run, the runs growing by a quarter; an inner
// node's kept edges have slots for the children it has, in fours; the read cache holds a
// thirty-second of the budget and changes a sixteenth (each a quarter before); and the table of
// ends a slot for every 512 bytes of the budget (128 before), 512 KiB. Store alone at 10^6, one
// run each beside the others on their own cores, peak memory: 33.9 MB before, 30.8 MB with the
// summary and the edges, 29.0 MB with the page shares at an eighth, 27.3 MB at a sixteenth with
// the table at 256 bytes, 26.7 MB with it at 512; no phase's time moved by more than the runs did
// (removing and adding again 7.3, 7.3, 7.1, 8.7 and 9.7 s against 7.3 to 10.5 s for the build
// before in the same rounds). Counting the kept edges against the budget instead took the peak to
// 27.1 MB with the page shares at an eighth, but removing and adding again to 10.7 and 11.4 s: the
// objects' share fell by as much. Three full runs of each build in turn on one core (medians):
// before, peak 33,896 kB against SQLite's 9,452 (3.59 times; SQLite's run then kept no IDs);
// after, 26,548 kB against 13,416 (1.98 times; 2.53 times for the build before against the same
// SQLite run). Phases after (before), ratio to SQLite's wall time: create 0.79 (0.72), commit 0.38
// (0.44), reopen 0.16 (0.15), by ID 0.07 (0.08), by key 0.80 (0.74), iterating 1.07 (1.09) and
// removing and adding again 0.92 (1.00): the two at the noise line stay there, 0.62 to 1.27 and
// 0.76 to 1.25 from turn to turn. Three more runs of the build after: 26,524 kB against SQLite's
// 13,208 (2.01 times), create 0.66, commit 0.60, reopen 0.13, by ID 0.06, by key 0.70, iterating
// 0.86 and removing and adding again 0.90. The peak sits at twice SQLite's, moved more by SQLite's
// own peak than by the store's (26.5 MB each time); what the store holds beside its budget now is,
// reckoned from the profile before and the changes (not profiled again), some 2.4 MB of kept edges,
// 1.1 MB of the free-block summary, 0.75 MB of pages, 0.5 MB of the laundry and 0.5 MB of the
// table of ends.
// Where the two phases at the noise line spend their time at 10^6 (perf, store alone, one core):
// iterating reads back about 47,000 key index leaves, one 512-byte read each, some two thirds of
// the phase in the system's read path; the leaves come in key order but lie all over the file
// (of the last 40,000 reads of a run stopped after iterating, all but some ninety were more than
// 8 KiB from the one before), so neither a longer read ahead nor joined reads would serve them,
// and the store's own third is making, reading and letting go of each leaf. Removing and adding again spends about a
// fifth in reads and a tenth in writes of the file, a tenth in the ordered descent of the key and
// ID indexes (most of it waiting for memory at a probe's kept edges and at the child itself) and
// a twentieth in the purges' walk of the inner nodes (waiting at each child's mark). Fetching the
// next probes' kept edges and the purge's next child ahead was tried: store-alone runs of either
// build side by side on two cores of a machine at a load of about 20 gave that phase 7.9 to 9.5 s
// alike, and it was left. A commit now moves the nodes placed since the last one that end the
// file down into free space below them: the file of a 10^6 run came out 116,718,648 bytes
// against 116,909,384, and no phase moved by more than the runs do (full runs side by side on
// cores 5 and 6, after and before: iterating 0.96 and 0.82 times SQLite's, 0.075 and 0.073 s;
// removing and adding again 0.85 and 0.96, 6.55 and 7.03 s; peak memory 2.01 and 2.02 times).
// Iterating at 10^6 read the key index's 47,000 leaves back one read each: the leaves split
// wherever the random keys fell and each took the next free block, so in key order they lay all
// over the file. A commit now gives the leaves placed since the last one (past the file's last
// durable version) their blocks in key order, in every index tree most of whose leaves in memory
// are new: the blocks change hands among those leaves alone, nothing is allocated or freed and
// nothing the durable file names moves; a leaf read back only to be moved is written to its new
// block and let go of at once. And a leaf read less than 16 KiB after the leaf read before reads
// 16 KiB ahead and keeps the bytes, so the leaves that follow come without a read of their own
// (the leaves stay among the records, some 2.5 KiB apart, so a read brings about six). The file's
// layout moves, not its format (116,913,480 bytes against 116,718,648). Full runs of both builds
// side by side on cores 5 and 6 (before, after): iterating 0.077 and 0.042 s, 1.02 and 0.51
// times SQLite's (0.95 to 1.09, 0.40 to 0.56 from turn to turn); the first commit, which orders
// the leaves, 0.38 and 0.56 s, 0.49 and 0.72 times (0.38 to 0.74, 0.60 to 0.84), its CPU time
// 0.08 and 0.25 s; removing and adding again 7.7 s either way, 0.91 and 0.94 times (0.79 to 1.00,
// 0.77 to 0.94): still at the noise line, as before; peak memory 26,644 and 26,732 kB, 2.00 and
// 2.01 times SQLite's (store alone side by side, 26,648 and 26,624 kB). Tried and
// left: ordering the new leaves at every commit, also at the commit of removing and adding again,
// where a third of the key index's leaves are new and lie between old ones (the order gains a
// scan nothing there): it read leaves back for nothing and took the peak to 27.0 MB, so a tree is
// ordered only when three quarters of the leaves under its inner nodes in memory are new, and the
// tables of the exchange are made only for a tree that is (made first, they came at the commit
// where the memory in use is at its most, for nothing). Before
// the leaves read back for the exchange were let go of at once, the purges that made room for
// them walked the inner nodes and spilled moved leaves: the commit took 0.3 s of CPU and the
// peak up to iterating was 26.9 MB; a plain array of slots and marks for every leaf (1.2 MB while
// it grew) gave way to two tables of 4 bytes a leaf taken from the system.
// The peak at 10^6 objects was twice SQLite's, and a heap profile (massif, store alone) at the
// peak, the commit of removing and adding again, showed what the store held beside its 7.8 MB of
// budget: 4.1 MB of inner nodes' kept child edges (40 bytes a child, twice what the nodes
// themselves took), 0.6 MB of deferred releases, 0.66 MB of pages, the free-block summary,
// the table of ends and the laundry 0.5 MB each. Nearly every inner node's children are single
// leaves, whose first and last leaf are the same: their edges are now one pair of ends and a count,
// 18 bytes a child, and only a node whose children hold several leaves keeps both (1.6 MB in all).
// The deferred releases were free-list leaves emptied by the allocations that took their blocks
// (48 for 1,500 records added into 2,000 removed ones' blocks; some 15,000 here), each an object
// until the commit: their blocks are now held for the next node placed like a merged node's. And
// an inner node's entries lost their padding (a mark and a pointer, 12 bytes instead of 16): 464
// bytes a node instead of 592, counted against the budget, which now keeps some 1,400 more key
// index leaves in its place. The file's layout moves, not its format (112,525,368 bytes against
// 116,913,480: the held leaves' blocks go to new index nodes, which took blocks at the end of
// the file), and --check gives the same digest for either build's files read by either. Full
// runs of both builds side by side, four times (on cores 5 and 6, the same swapped while a build
// ran, on 7 and 5 beside a third run, on 5 and 6 again), as ratios to SQLite's wall time in the
// same run, each build's four runs and their median, before and after: create 0.68, 0.69, 0.68,
// 0.67 (0.68) and 0.55, 0.62, 0.69, 0.75 (0.66); commit 0.59, 0.56, 0.68, 0.62 (0.61) and 0.61,
// 0.58, 0.73, 1.01 (0.67; its CPU time the same in each pair, 0.22 to 0.34 s, the rest the syncs);
// reopen 0.09 to 0.19 and 0.11 to 0.15; by ID 0.05 to 0.08 either way; by key 0.58, 0.65, 0.61,
// 0.61 (0.61) and 0.57, 0.55, 0.66, 0.59 (0.58); iterate 0.42, 0.51, 0.38, 0.29 (0.40) and 0.46,
// 0.48, 0.37, 0.48 (0.47); removing and adding again 6.94, 7.81, 9.30 and 8.34 s, 0.93, 1.04,
// 0.90, 0.84 (0.92), against 6.38, 7.20, 9.10 and 8.73 s, 0.87, 0.98, 0.86, 0.99 (0.93): its CPU
// time fell in every pair (6.48 to 5.97 s, 6.69 to 6.37, 8.74 to 8.65, 7.51 to 6.95), 0.91 to
// 0.84 times SQLite's in the medians, but the wall time waits on the disk, which the machine's
// other work moved by more than that; peak memory 26,668, 26,732, 26,700 and 26,736 kB, 2.00 to
// 2.04 times SQLite's, against 24,828, 24,856, 25,288 and 24,896 kB, 1.85 to 1.90 times. Tried
// and left: a thirty-second of the budget kept free at rest instead of a sixteenth (in the third
// round, a build of its own): removing and adding again 8.79 s (0.90) against 9.10 s, no more
// than the runs move by, and the peak at 10^5 objects 17,852 kB against 16,612.
// Removing and adding again at 10^6 objects ran ahead of its CPU time by one to two seconds, and
// the journal's syncs were most of that: 163 in the phase (strace, store alone: 2.09 s of a 9.98 s
// phase whose CPU time was 7.66 s). Blocks of 16 pages journaled most of the file in the first
// spills, and nearly every later spill met a block or two of the few left out and synced again.
// A spill now takes blocks of up to 4,096 pages, as large as keeps the round's journal within 16
// pages for each page of the durable file it has written: 14 syncs in the phase, 0.19 s. The
// journal ends about as long (it held 108 MB of the 112.5 MB file before, nearly all of it now),
// and the file is the same byte for byte (cmp at 10^6; --check gives the same digest for either
// build's file read by either). Where the phase's time went before (perf and strace, store alone):
// some 630,000 reads of the file (532,000 of 512 bytes, nearly all of them key index leaves read
// back; 38,000 runs of four or eight pages), 430,000 writes of some 640 MB (changed leaves and the
// pages around them spilled again and again) and 108 MB of journal; under perf, over the store's
// whole run, the system's read path (copying from its cache, finding the pages, the call) about a
// fifth of the samples, the ordered descent and the probes of the kept edges a sixth, malloc and
// free a tenth. Three
// full runs of both builds side by side (on cores 5 and 6, the third with the cores swapped), each
// of three runs of either engine (medians), ratios to SQLite's wall time, before and after: the
// phase 0.88, 0.81, 0.98 (7.09, 8.73, 8.99 s) and 0.79, 0.81, 0.96 (7.44, 8.05, 9.02 s); its CPU
// time 0.85, 0.78, 0.97 and 0.77, 0.93, 0.95 of SQLite's; the wall time's lead over the CPU time
// 0.52, 1.00, 1.04 s and 0.54, 0.43, 0.81 s (the rest is the commit's sync of the file, 0.2 to
// 0.5 s, and the builds running on the same cores); peak memory 1.89, 1.88, 1.87 and 1.85, 1.86,
// 1.87 times SQLite's. The other phases moved with the runs (create 0.64 and 0.65, commit 0.93 and
// 0.75, by key 0.59 and 0.58, iterate 0.54 and 0.49 in the first pair). Store alone, the builds in
// turn on core 5, three each: the phase 7.62, 7.17, 9.03 s before and 6.39, 8.03, 7.92 s after,
// running ahead of its CPU time by 0.44, 0.47, 1.09 and 0.34, 0.97, 0.42 s: the machine's other
// work moved the runs by more than the syncs saved, a half to two seconds of each. A fourth pair
// side by side on cores 5 and 6 at a higher load: the phase 9.29 s before and 8.54 s after, but
// SQLite's own 9.79 and 8.67 s, 0.95 and 0.98 times; over the four pairs the medians 0.92 before
// and 0.88 after, the store's own time 8.86 s and 8.30 s. Removing and adding again stays at the
// noise line: what is left of it is its CPU time, the reads and spills of the key index leaves.
// Where removing and adding again at 10^6 spends its time now (perf, store alone, one core, the
// phase's samples): the system's read path 17 % (the call itself and finding the pages; 505,000
// reads of 512 bytes, key index leaves read back, and 54,000 of whole pages, 21,500 of 16 KiB and
// 14,000 of 32 KiB), its write path 12 % (429,000 writes, changed leaves spilled, 43,000 of them
// whole pages), the ordered descent 12 % (most of it waiting for memory at kept edges and children),
// the purges' walk 5 %, malloc and free 9 %, the laundry and the transaction's bookkeeping 4.6 %.
// Tried and left: keeping the bytes of written pages that the read cache lets go of, when they
// are few (a spilled leaf is a few hundred bytes of its page), in a ring of their own beside the
// page cache, and reading a node back from them when they hold it. A page coming into the cache
// dropped its piece, a rollback, a cut or a file put back dropped them all; the file came out the
// same byte for byte and --check gave the same digest for either build's file read by either. With
// a ring of a sixteenth of the budget (512 KiB, and a table of 4,096 slots) the phase made 448,000
// reads of 512 bytes instead of 505,000 (569,000 reads in all instead of 632,000; strace, store
// alone), and with a tenth (819 KiB) 423,000; the writes are the same. But the reads it saved, a
// tenth of the misses of a key index that is three times what the budget holds, were worth about
// what keeping and finding the pieces cost (1.3 % of the phase's samples: copying every spilled
// piece into the ring and looking for each node read back, even with a bit for every page that has
// one), and the peak memory rose by 0.9 MB (1.91 to 1.95 times SQLite's against 1.87 to 1.89;
// with a tenth, 1.97). Five full runs of both builds side by side on cores 5 and 6 (the cores
// swapped in the second and fourth), ratios of removing and adding again to SQLite's wall time,
// before and after: 0.94 and 0.89, 0.91 and 0.90, 0.98 and 0.98, 0.83 and 0.97, 0.83 and 1.00
// (medians 0.91 and 0.97); of its CPU time 0.94 and 0.89, 0.93 and 0.90, 1.05 and 1.13, 0.85 and
// 0.99, 0.83 and 0.98 (0.93 and 0.98); one pair store alone side by side, 5.72 s of CPU before
// and 6.32 s after. Creating, which spills as much and reads nothing back, came out behind in every
// pair (0.62 to 0.76 before, 0.69 to 0.84 after): most likely the copies into the ring, and the
// processor's cache they take from the searches beside them, cost more than the reads saved. By
// key (0.58 to 0.67 and 0.57 to 0.65) and iterating (0.49 to 0.55 and 0.45 to 0.56) moved with
// the runs.
// The 16 KiB read ahead of a scan (see CNeoFileStream::NodeReadAheadBytes) started for any index
// node lying a little way after the leaf read before. Removing and adding again read, one after
// another, key index leaves that one spill had placed near each other, and some 22,500 of its
// 632,000 reads (strace, store alone) took 16 KiB for a node of 512 bytes, the rest let go of
// unused at the next search; the phases before it 5,000 more. Asking only that the leaf before be
// of the same tree left all but 240 of them. The read ahead now starts only on a walk's step to
// the next leaf in key order (NextLeaf): that phase makes 271 such reads, 634,600 reads in all,
// and reads 1,167 MB from the system instead of 1,520 MB; the phases up to iterating 1,712 MB
// instead of 1,793 MB. The writes are the same in number and size, and --check gives the same
// digest for the file read by either build. And the store's file is opened so that its reads
// leave its access time alone: the system weighed it at every read (0.9 % of the phase's samples).
// Ten full runs of both builds side by side on cores 12 and 13 (the cores swapped every other run),
// each of three runs of either engine (medians), the machine at a load of 6 to 18 from other
// builds; ratios of removing and adding again to SQLite's wall time, before and after: 0.99 and
// 0.87, 0.97 and 0.90, 1.00 and 1.01, 0.88 and 0.82, 0.97 and 0.86, 0.90 and 0.87, 0.89 and 0.79,
// 1.01 and 1.00, 1.02 and 0.94, 1.02 and 0.86 (medians 0.98 and 0.87; the store's own time in
// the first five 8.36 s and 7.56 s, in the last five 6.98 s and 6.56 s). By key 0.65 and 0.60,
// then 0.61 and 0.58; creating, committing, reopening, by ID and iterating the same either way
// within the runs' spread. Peak memory 1.86 to 1.88 times SQLite's before and 1.88 to 1.91 after,
// some 0.4 MB higher in every run, not yet explained. The phase stays near the line: three of the
// ten runs after came out over 0.9. What is left of it is as before, the key index three times
// what the budget holds and the spills of its leaves.
// Counted in that phase at 10^6 (probes and perf, store alone): 3,935 spills, and each counted
// the pages touched and journaled this round and walked the blocks around its pages a bit at a
// time (vectors of bools, some 27,000 steps a spill over the 112 MB file): 6.6 % of the phase's
// samples. The page sets are words of 64 bits now, counted and skipped a word at a time (below
// 0.8 % of the samples); the spills journal and write exactly what they did, and the file is the
// same byte for byte but for the database's ID (--check: 12437c205979cf0e for either build's file
// read by either). Six full runs of the builds before and after side by side on cores 0 and 1
// (nothing else on them, the cores swapped every other run), ratios of removing and adding again
// to SQLite's wall time: 0.88 and 0.78, 0.80 and 0.76, 0.89 and 0.82, 0.76 and 0.75, 0.97 and
// 0.87, 0.77 and 0.82 (medians 0.84 and 0.80); the store's own time 6.17 s and 5.79 s, its CPU
// time 5.78 s and 5.38 s (medians, after faster in five of the six). Creating 0.62 and 0.64 times
// SQLite's (3.44 s and 3.58 s, slower after in four of six, not explained: the spills there
// journal next to nothing), the other phases the same within the runs' spread; peak memory 1.90
// to 1.92 times SQLite's before and 1.86 to 1.90 after. The phase came out under 0.9 in every
// run after, but one run moves by about as much as the change is worth here.
// Tried and left: the pages read in whole, 216,000 times in 74,600 reads of 4 or 32 KiB in that
// phase (every page of the file about eight times, 0.9 GB of the 1,164 MB the phase read), nearly
// all because a spill wrote a key index leaf into a page holding another node written since the
// page was read. A partial page kept a second run of its own bytes and wrote both out as pieces
// (a third run apart read the page in): the phase read 578,000 times instead of 630,000 and 710 MB
// instead of 1,164 MB, but wrote 522,000 times instead of 429,000 (most likely a small write
// costs about what the read and the whole page's write it saved did). Four full runs side by side
// on cores 0 and 1 of the builds with the word-wise page sets alone and with both: removing and
// adding again 0.81, 0.81, 0.81, 0.77 times SQLite's (5.66 s, CPU 5.18 s, medians) against 0.87,
// 0.83, 0.75, 0.83 (5.72 s, 5.33 s), and the second pieces went again.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/ENeoBlob.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"

#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr NeoClassID kRecordClass = 90;
constexpr NeoTag kKeyTag = NeoFourCC("bkey");
constexpr int kBlobBytes = 64;

int gPhase = 0;  // the phase under way, named when a run fails
int gPhasesRun = 7;  // RW_BENCH_PHASES
int gRepeats = 3;    // RW_BENCH_REPEATS

const char* const kPhases[] = {"create", "commit", "reopen", "by ID", "by key", "iterate", "delete+re-add"};
constexpr int kPhaseCount = 7;

struct Result {
    double seconds[kPhaseCount] = {};
    double cpuSeconds[kPhaseCount] = {};
    long residentKilobytes[kPhaseCount] = {};
    long peakKilobytes = 0;
    long long fileBytes = 0;
};

// A stored record: a signed key and a blob.
class BenchRecord : public CNeoPersist {
public:
    BenchRecord() { fBlob.Init(this, false); }
    NeoClassID GetClassID() const override { return kRecordClass; }
    int32_t GetFileLength(const CNeoFormat* format) const override
    {
        return CNeoPersist::GetFileLength(format) + 4 + ENeoBlob::GetReferenceLength(format);
    }
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const override
    {
        if (tag != kKeyTag)
            return CNeoPersist::GetProperty(tag, type, value);
        if (type == NeoFourCC("long"))
            std::memcpy(value, &fKey, 4);
        else
            NeoConvertValue(&fKey, NeoFourCC("long"), value, type);
        return true;
    }
    void ReadObject(CNeoStream& stream, NeoTag tag) override
    {
        CNeoPersist::ReadObject(stream, tag);
        fKey = stream.ReadLong();
        fBlob.ReadFrom(stream, NeoFourCC("blob"));
    }
    void WriteObject(CNeoStream& stream, NeoTag tag) override
    {
        CNeoPersist::WriteObject(stream, tag);
        stream.WriteLong(fKey);
        fBlob.WriteTo(stream, NeoFourCC("blob"));
    }
    // The record and its bytes in one block, as the store's own blob objects keep them.
    void AssignMark() override { AssignMarkWithBlob(fBlob); }
    void DeleteFromFile() override { DeleteFromFileWithBlob(fBlob); }
    bool CanPurge(int32_t& wanted) override { return fBlob.Purge(wanted) && CNeoPersist::CanPurge(wanted); }
    bool Purge(int32_t& wanted) override { return fBlob.Purge(wanted) && CNeoPersist::Purge(wanted); }

    int32_t fKey = 0;
    ENeoBlob fBlob;
};

void RegisterRecordClass()
{
    auto* meta = new CNeoMetaClass(kRecordClass, 1, "BenchRecord", [] () -> CNeoPersist* { return new BenchRecord; },
                                   nullptr, kNeoNullTag);
    meta->fKeys[meta->fKeyCount++] = {-7, kRecordClass, kKeyTag, 1};
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double CpuNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Times one phase: wall and CPU seconds, and the resident memory when it ends.
class PhaseTimer {
public:
    explicit PhaseTimer(Result& result) : fResult(result) {}
    void Start()
    {
        fWall = Clock::now();
        fCpu = CpuNow();
    }
    void Stop(int phase)
    {
        gPhase = phase + 1;
        fResult.seconds[phase] = Since(fWall);
        fResult.cpuSeconds[phase] = CpuNow() - fCpu;
        fResult.residentKilobytes[phase] = ResidentKilobytes();
    }

private:
    Result& fResult;
    Clock::time_point fWall;
    double fCpu = 0;
};

std::vector<int32_t> Keys(int count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> key(-1000000, 1000000);
    std::vector<int32_t> keys(static_cast<size_t>(count));
    for (int32_t& k : keys)
        k = key(random);
    return keys;
}

std::string BlobFor(int i)
{
    std::string blob(kBlobBytes, 'a');
    std::snprintf(blob.data(), blob.size(), "record %d", i);
    return blob;
}

int32_t CountEntry(CNeoCollection*, int16_t, int16_t, void* data)
{
    ++*static_cast<int64_t*>(data);
    return 0;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "ObjectStoreBench: %s\n", what);
    std::exit(2);
}

size_t gBudgetBytes = NeoGetMemoryBudget();

Result RunStore(int count, const std::string& path)
{
    Result result;
    PhaseTimer timer(result);
    std::remove(path.c_str());
    std::remove(CNeoFileStream::JournalPath(path).c_str());  // a run that died left it hot
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    NeoSetMemoryBudget(gBudgetBytes);
    RegisterRecordClass();
    const std::vector<int32_t> keys = Keys(count);
    std::vector<NeoID> ids;
    ids.reserve(static_cast<size_t>(count));

    auto database = std::make_unique<CNeoDatabase>();
    database->SetFilePath(path);
    database->GetStream()->CreateFile();
    database->NewDatabaseID();
    if (database->Open(CNeoDatabase::kReadWritePermission, true) != 0)
        Fail("cannot create the store's file");
    auto add = [&](int i) {
        auto* record = new BenchRecord;
        record->fKey = keys[static_cast<size_t>(i)];
        const std::string blob = BlobFor(i);
        record->fBlob.SetData(blob.data(), kBlobBytes, false);
        database->AddObject(record, false, nullptr);
        const NeoID id = record->fID;
        record->Release();
        return id;
    };

    timer.Start();
    {
        NeoDatabaseScope scope(database.get());
        for (int i = 0; i < count; ++i)
            ids.push_back(add(i));
    }
    timer.Stop(0);

    timer.Start();
    if (!database->Commit(false, 1, nullptr))
        Fail("store commit");
    timer.Stop(1);

    timer.Start();
    database.reset();
    database = std::make_unique<CNeoDatabase>();
    database->SetFilePath(path);
    if (database->Open(CNeoDatabase::kReadWritePermission, false) != 0)
        Fail("store reopen");
    timer.Stop(2);

    NeoDatabaseScope scope(database.get());
    timer.Start();
    for (int i = 0; i < count; ++i) {
        NeoRef found = NeoRef::Adopt(database->FindObjectByID(kRecordClass, ids[static_cast<size_t>(i)], false));
        if (!found)
            Fail("store lookup by ID");
    }
    timer.Stop(3);

    timer.Start();
    for (int i = 0; i < count; ++i) {
        CNeoLongSelect select(kKeyTag, keys[static_cast<size_t>(i)]);
        NeoRef found = NeoRef::Adopt(database->FindObject(kRecordClass, &select, false, 0, 0, -1));
        if (!found)
            Fail("store lookup by key");
    }
    timer.Stop(4);

    timer.Start();
    int64_t seen = 0;
    CNeoClass::ScanClass(nullptr, kRecordClass, 1, false, &CountEntry, &seen);
    if (seen != count)
        Fail("store iteration");
    timer.Stop(5);
    if (gPhasesRun <= 6)
        return result;

    timer.Start();
    for (int i = 0; i < count; i += 2) {
        NeoRef found = NeoRef::Adopt(database->FindObjectByID(kRecordClass, ids[static_cast<size_t>(i)], false));
        database->RemoveObject(found.Get(), false);
    }
    for (int i = 0; i < count; i += 2)
        add(i);
    if (!database->Commit(false, 1, nullptr))
        Fail("store commit after re-adding");
    timer.Stop(6);
    database.reset();

    struct stat status {};
    ::stat(path.c_str(), &status);
    result.fileBytes = status.st_size;
    return result;
}

// The --check mode (see the top of the file). Returns the exit status.
int CheckStore(const std::string& path, int count)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    NeoSetMemoryBudget(gBudgetBytes);
    RegisterRecordClass();
    auto database = std::make_unique<CNeoDatabase>();
    database->SetFilePath(path);
    if (database->Open(CNeoDatabase::kReadPermission, false) != 0) {
        std::fprintf(stderr, "ObjectStoreBench: cannot open %s\n", path.c_str());
        return 2;
    }
    NeoDatabaseScope scope(database.get());
    // What the run leaves: every record once, the even ones added again with new IDs.
    std::map<std::pair<int32_t, std::string>, int> expected;
    const std::vector<int32_t> keys = Keys(count);
    for (int i = 0; i < count; ++i)
        ++expected[{keys[static_cast<size_t>(i)], BlobFor(i)}];

    int problems = 0;
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&](const void* bytes, size_t n) {
        for (size_t b = 0; b < n; ++b)
            digest = (digest ^ static_cast<const unsigned char*>(bytes)[b]) * 1099511628211ull;
    };
    int64_t held = 0;
    std::unique_ptr<CNeoIterator> walk(database->NewIterator(kRecordClass, nullptr));
    for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr; object = walk->Next()) {
        auto* record = static_cast<BenchRecord*>(object);
        std::string blob(static_cast<size_t>(std::max(record->fBlob.GetSize(), 0)), '\0');
        if (!record->fBlob.ReadBytes(0, record->fBlob.GetSize(), blob.data()))
            ++problems;
        const auto found = expected.find({record->fKey, blob});
        if (found == expected.end() || found->second == 0)
            ++problems;
        else
            --found->second;
        const NeoID id = record->GetID();
        mix(&id, sizeof id);
        mix(&record->fKey, sizeof record->fKey);
        mix(blob.data(), blob.size());
        ++held;
    }
    walk.reset();
    // The key index: every record, its keys in order.
    struct KeyWalk {
        int64_t seen = 0;
        int32_t previous = INT32_MIN;
        bool ordered = true;
        static int32_t Visit(CNeoCollection* leaf, int16_t index, int16_t, void* data)
        {
            auto* keyWalk = static_cast<KeyWalk*>(data);
            int32_t key = 0;
            if (!leaf->GetEntryValue(index, kKeyTag, NeoFourCC("long"), &key) || key < keyWalk->previous)
                keyWalk->ordered = false;
            keyWalk->previous = key;
            ++keyWalk->seen;
            return 0;
        }
    } byKey;
    CNeoClass::ScanClass(nullptr, kRecordClass, 1, false, &KeyWalk::Visit, &byKey);
    std::printf("%s: %lld records (%d expected), %lld by key%s, %d problems, digest %016llx\n", path.c_str(),
                static_cast<long long>(held), count, static_cast<long long>(byKey.seen),
                byKey.ordered ? " in order" : " OUT OF ORDER", problems, static_cast<unsigned long long>(digest));
    return held == count && byKey.seen == count && byKey.ordered && problems == 0 ? 0 : 1;
}

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        std::exit(2);
    }
}

Result RunSqlite(int count, const std::string& path)
{
    Result result;
    PhaseTimer timer(result);
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    const std::vector<int32_t> keys = Keys(count);
    // Each row's ID, kept as the store's run keeps the ID the store gives each record: the same 4
    // bytes a record in either child, so that neither peak holds bookkeeping the other lacks.
    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(count));
    sqlite3* db = nullptr;
    auto open = [&] {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            Fail("cannot open sqlite");
        Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    };
    open();
    Exec(db, "CREATE TABLE record (id INTEGER PRIMARY KEY, key INTEGER NOT NULL, blob BLOB NOT NULL);"
             "CREATE INDEX record_key ON record(key);");
    sqlite3_stmt* insert = nullptr;
    auto prepareInsert = [&] {
        sqlite3_prepare_v2(db, "INSERT INTO record (id, key, blob) VALUES (?, ?, ?)", -1, &insert, nullptr);
    };
    auto add = [&](int i) {
        const std::string blob = BlobFor(i);
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_int(insert, 2, keys[static_cast<size_t>(i)]);
        sqlite3_bind_blob(insert, 3, blob.data(), kBlobBytes, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            Fail("sqlite insert");
        sqlite3_reset(insert);
        return i + 1;
    };

    prepareInsert();
    Exec(db, "BEGIN");
    timer.Start();
    for (int i = 0; i < count; ++i)
        ids.push_back(add(i));
    timer.Stop(0);
    timer.Start();
    Exec(db, "COMMIT");
    timer.Stop(1);
    sqlite3_finalize(insert);

    timer.Start();
    sqlite3_close(db);
    open();
    timer.Stop(2);

    auto timeQuery = [&](int phase, const char* sql, auto bind) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
        timer.Start();
        for (int i = 0; i < count; ++i) {
            bind(query, i);
            if (sqlite3_step(query) != SQLITE_ROW)
                Fail("sqlite lookup");
            (void)sqlite3_column_blob(query, 0);
            sqlite3_reset(query);
        }
        sqlite3_finalize(query);
        timer.Stop(phase);
    };
    timeQuery(3, "SELECT blob FROM record WHERE id = ?",
                                  [&](sqlite3_stmt* q, int i) { sqlite3_bind_int(q, 1, ids[static_cast<size_t>(i)]); });
    timeQuery(4, "SELECT blob FROM record WHERE key = ? LIMIT 1", [&](sqlite3_stmt* q, int i) {
        sqlite3_bind_int(q, 1, keys[static_cast<size_t>(i)]);
    });

    timer.Start();
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM record ORDER BY key", -1, &scan, nullptr);
    int64_t seen = 0;
    while (sqlite3_step(scan) == SQLITE_ROW)
        ++seen;
    sqlite3_finalize(scan);
    if (seen != count)
        Fail("sqlite iteration");
    timer.Stop(5);
    if (gPhasesRun <= 6) {
        sqlite3_close(db);
        return result;
    }

    timer.Start();
    Exec(db, "BEGIN");
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM record WHERE id = ?", -1, &remove, nullptr);
    for (int i = 0; i < count; i += 2) {
        sqlite3_bind_int(remove, 1, ids[static_cast<size_t>(i)]);
        sqlite3_step(remove);
        sqlite3_reset(remove);
    }
    sqlite3_finalize(remove);
    prepareInsert();
    for (int i = 0; i < count; i += 2)
        ids[static_cast<size_t>(i)] = add(i);
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    timer.Stop(6);
    Exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
    sqlite3_close(db);

    struct stat status {};
    ::stat(path.c_str(), &status);
    result.fileBytes = status.st_size;
    return result;
}

// Runs one engine at one size in a child process and collects its result through a pipe.
Result InChild(bool store, int count, const std::string& folder)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        Fail("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The peak starts from the child's resident size now (writing 5 to clear_refs sets the
        // high-water mark back to it), not from what the parent ever held before the fork.
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const std::string path = folder + (store ? "/bench-store.rwp" : "/bench-sqlite.db");
        Result result;
        try {
            result = store ? RunStore(count, path) : RunSqlite(count, path);
        } catch (const CException& error) {
            std::fprintf(stderr, "ObjectStoreBench: %d objects, %s: CException %d with %zu bytes in use of %zu\n", count,
                         gPhase < kPhaseCount ? kPhases[gPhase] : "closing", int(error.code), NeoBytesInUse(),
                         NeoGetMemoryBudget());
            ::_exit(4);
        }
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        result.peakKilobytes = usage.ru_maxrss;
        if (::write(pipeEnds[1], &result, sizeof result) != static_cast<ssize_t>(sizeof result))
            ::_exit(3);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    Result result;
    const ssize_t got = ::read(pipeEnds[0], &result, sizeof result);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof result) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("a benchmark run failed");
    return result;
}

// Each phase's median over the runs (wall, CPU and resident memory each on its own), the peak
// memory the largest of them (the goal holds for every run), the file's size the last run's.
Result MedianOf(const std::vector<Result>& runs)
{
    Result median;
    auto middle = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        std::vector<double> wall, cpu, resident;
        for (const Result& run : runs) {
            wall.push_back(run.seconds[phase]);
            cpu.push_back(run.cpuSeconds[phase]);
            resident.push_back(static_cast<double>(run.residentKilobytes[phase]));
        }
        median.seconds[phase] = middle(wall);
        median.cpuSeconds[phase] = middle(cpu);
        median.residentKilobytes[phase] = static_cast<long>(middle(resident));
    }
    for (const Result& run : runs)
        median.peakKilobytes = std::max(median.peakKilobytes, run.peakKilobytes);
    median.fileBytes = runs.back().fileBytes;
    return median;
}

// The goal at this size: each phase's wall time within SQLite's (ratio at most kTimeGoal) and the
// peak memory within kMemoryGoal times SQLite's; the worst phase is named either way.
constexpr double kTimeGoal = 0.9, kMemoryGoal = 2.0;

void PrintGoal(int count, const Result& store, const Result& sqlite)
{
    int worst = 0;
    double worstRatio = 0;
    int missed = 0;
    for (int phase = 0; phase < gPhasesRun; ++phase) {
        const double ratio = sqlite.seconds[phase] > 0 ? store.seconds[phase] / sqlite.seconds[phase] : 0.0;
        if (ratio > worstRatio) {
            worstRatio = ratio;
            worst = phase;
        }
        missed += ratio > kTimeGoal ? 1 : 0;
    }
    const double memory = sqlite.peakKilobytes > 0 ? double(store.peakKilobytes) / double(sqlite.peakKilobytes) : 0.0;
    std::printf("%-10d goal: time <= %.1fx SQLite per phase: %s (%d of %d phases over; worst %s %.2fx); "
                "peak memory <= %.1fx: %s (%.2fx)\n",
                count, kTimeGoal, missed == 0 ? "met" : "MISSED", missed, gPhasesRun, kPhases[worst], worstRatio,
                kMemoryGoal, memory <= kMemoryGoal ? "met" : "MISSED", memory);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--check") == 0)
        return CheckStore(argv[2], std::atoi(argv[3]));
    const int largest = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const std::string folder = argc > 2 ? argv[2] : "/tmp";
    if (argc > 3)
        gBudgetBytes = static_cast<size_t>(std::atof(argv[3]) * 1048576.0);
    std::printf("store budget %zu bytes\n", gBudgetBytes);
    if (const char* repeats = std::getenv("RW_BENCH_REPEATS"))
        gRepeats = std::clamp(std::atoi(repeats), 1, 99);
    std::printf("%d runs of each engine at each size, medians\n", gRepeats);
    std::printf("%-10s %-14s %10s %10s %6s %10s %10s %6s %9s %9s %s\n", "objects", "phase", "store s", "sqlite s",
                "ratio", "store cpu", "sqlite cpu", "ratio", "store MB", "sqlite MB", "ratio each run");
    const int smallest = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1000;
    const char* engine = std::getenv("RW_BENCH_ENGINE");
    const bool runStore = engine == nullptr || std::strcmp(engine, "sqlite") != 0;
    const bool runSqlite = engine == nullptr || std::strcmp(engine, "store") != 0;
    if (const char* phases = std::getenv("RW_BENCH_PHASES"))
        gPhasesRun = std::clamp(std::atoi(phases), 6, kPhaseCount);
    for (int count = smallest; count <= largest; count *= 10) {
        // Each engine runs gRepeats times, the two taking turns (and turns at going first), and
        // each phase reports the median: one run of either moved by a half from run to run on
        // this shared machine, the disk's writes and syncs most of all.
        std::vector<Result> stores, sqlites;
        for (int repeat = 0; repeat < gRepeats; ++repeat) {
            const bool storeFirst = repeat % 2 == 0;
            if (runSqlite && !storeFirst)
                sqlites.push_back(InChild(false, count, folder));
            if (runStore)
                stores.push_back(InChild(true, count, folder));
            if (runSqlite && storeFirst)
                sqlites.push_back(InChild(false, count, folder));
        }
        const Result store = runStore ? MedianOf(stores) : Result{};
        const Result sqlite = runSqlite ? MedianOf(sqlites) : Result{};
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        for (int phase = 0; phase < kPhaseCount; ++phase) {
            // The ratio of each turn (a store run and the SQLite run beside it), least and most.
            double least = 0, most = 0;
            for (size_t turn = 0; turn < std::min(stores.size(), sqlites.size()); ++turn) {
                const double r = ratio(stores[turn].seconds[phase], sqlites[turn].seconds[phase]);
                least = turn == 0 ? r : std::min(least, r);
                most = turn == 0 ? r : std::max(most, r);
            }
            std::printf("%-10d %-14s %10.4f %10.4f %6.2f %10.4f %10.4f %6.2f %9.1f %9.1f %6.2f-%.2f\n", count,
                        kPhases[phase], store.seconds[phase], sqlite.seconds[phase],
                        ratio(store.seconds[phase], sqlite.seconds[phase]), store.cpuSeconds[phase],
                        sqlite.cpuSeconds[phase], ratio(store.cpuSeconds[phase], sqlite.cpuSeconds[phase]),
                        static_cast<double>(store.residentKilobytes[phase]) / 1024.0,
                        static_cast<double>(sqlite.residentKilobytes[phase]) / 1024.0, least, most);
        }
        std::printf("%-10d %-14s %12ld %12ld %8.2f\n", count, "peak RSS kB", store.peakKilobytes, sqlite.peakKilobytes,
                    static_cast<double>(store.peakKilobytes) / static_cast<double>(sqlite.peakKilobytes));
        std::printf("%-10d %-14s %12lld %12lld %8.2f\n", count, "file bytes", store.fileBytes, sqlite.fileBytes,
                    static_cast<double>(store.fileBytes) / static_cast<double>(sqlite.fileBytes));
        if (runStore && runSqlite)
            PrintGoal(count, store, sqlite);
        std::fflush(stdout);
    }
    return 0;
}
