#pragma once

#include <QString>
#include <QtGlobal>

// The numbering series of the invoice editor: the sign (1 invoices, -1
// credit notes), the series (0 first numbering, 1 second, 6 to 17 the
// integration documents and self-invoices TD16 to TD20 and TD28 of each
// numbering) and the document title. The command that opens the editor sets
// them as session values; the window takes its own copy when it starts and
// every step of the editor reads that copy, never the session again, so that
// a key of another series pressed meanwhile cannot mix two series.
struct SerieFattura
{
    qint16 nSegno = 1;
    quint8 nSezionale = 0;
    QString cDescrizioneDocumento;

    // The three session values SegnoMovimento, Sezionale, DescrizioneDocumento
    // (missing ones: 1, 0, "").
    static SerieFattura DaSessione();

    // The window's caption: by series for invoices, "Note di credito" for any
    // series of sign -1, "Fattura Immediata" for any other pair.
    QString DidascaliaFinestra() const;

    // Integration documents and self-invoices (series 6 and above).
    bool Integrazione() const { return nSezionale >= 6; }

    bool operator==(const SerieFattura &) const = default;
};
