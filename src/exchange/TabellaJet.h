#pragma once

#include "exchange/TabellaOrigine.h"

#include <QStringList>

#include <memory>

// A table of an Access (Jet 3 or Jet 4) database of an earlier program, read
// through mdbtools. The file comes from a folder the user points at, so it is
// untrusted input: only a regular file (no link) is opened, never for
// writing; the whole table is read when it is opened, so that a damaged page
// fails there and not halfway through an import. Texts come as UTF-8 from
// the library; empty values are null, as in the dBASE reader.
class TabellaJet : public TabellaOrigine
{
public:
    ~TabellaJet() override;

    // The table of that name (without regard to case) in the database file;
    // nullptr with the reason (Italian) when the file is missing, not a
    // regular file, not a Jet database, or lacks the table.
    static std::unique_ptr<TabellaJet> Apri(const QString &file, const QString &tabella, QString *motivo = nullptr);
    // The names of the user tables of the database file; empty with the
    // reason when it cannot be read.
    static QStringList Tabelle(const QString &file, QString *motivo = nullptr);

    const QList<Colonna> &Colonne() const override { return m_colonne; }
    int NumeroRighe() const override { return int(m_righe.size()); }
    using TabellaOrigine::Valore;
    QVariant Valore(int riga, int colonna) const override;

    // A text or memo value longer than this is cut there.
    static constexpr int LimiteValore = 64 * 1024;

private:
    TabellaJet() = default;

    QList<Colonna> m_colonne;
    QList<QList<QVariant>> m_righe;
};
