#pragma once

// Whether the reader and the writer take their fast paths. Each gives what
// the plain path beside it gives and falls back on it where it cannot. A
// build configured with -DKESTRANE_FAST_PATHS=OFF takes the plain paths
// alone, so that a test run can hold them to every test. Each fast path,
// where this switches it, and the plain path it stands in for:
// - the mapping of the input: loadScene (core/ase/Scene.cpp); plain, the
//   file read into memory (FileText);
// - the file read in pieces side by side: readPieces
//   (core/ase/FileText.cpp); plain, in one piece;
// - the objects read ahead (ObjectReadAhead): readObjects
//   (core/ase/Scene.cpp); plain, the walk reads each object;
// - the keyword index (KeywordIndex): search (core/ase/FindKeyword.cpp);
//   plain, the search compares token after token;
// - the line scans (LineScan): lineAt (core/ase/Mesh.cpp); plain, the
//   cursor reads a line one value at a time;
// - the exact numerals (NumberScan): Cursor::readDouble
//   (core/ase/Cursor.cpp); plain, Cursor::convertReal;
// - the side-by-side formatting (OrderedFormatting): writeForm
//   (core/t3d/Writer.cpp); plain, writeFaces on the calling thread;
// - the short number form: writeNumber and writeAnyNumber
//   (core/t3d/NumberFormat.cpp); plain, writeFromDecimalDigits;
// - the reused vertex texts (VertexTexts): VertexTexts::write
//   (core/t3d/VertexTexts.cpp); plain, formatTriple.
// The eight-at-a-time scans (core/ase/EightBytes.h) follow the machine's
// byte order instead.
inline constexpr bool FAST_PATHS = KESTRANE_FAST_PATHS;
