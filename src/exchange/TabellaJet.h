#pragma once

#include "exchange/TabellaOrigine.h"

#include <QStringList>

#include <memory>
#include <vector>

// A table of an Access (Jet 3 or Jet 4) database of an earlier program. The
// file comes from a folder the user points at, so it is untrusted input: it
// is read by the reader program LettoreJet (beside the executable) in a
// process of its own, never for writing, and only a regular file (no link).
// A table comes whole or not at all: the reader refuses a file that is not a
// whole number of pages, a table whose pages run past the end of the file and
// a table with fewer (or more) rows than its definition declares; a reader
// that breaks off (a crash of the Access library on a crafted file) is a
// refusal too. Every refusal gives an Italian reason naming the file and the
// cause. Texts come as UTF-8; empty values are null, as in the dBASE reader;
// dates come as the file holds them (also before 1900 and up to 31/12/9999),
// and a value of a date field that is no date refuses the file, naming the
// table, the row and the field.
class TabellaJet : public TabellaOrigine
{
public:
    ~TabellaJet() override;

    // The table of that name (without regard to case) in the database file;
    // nullptr with the reason when the file is missing, not a regular file,
    // not a Jet database, damaged or incomplete, or lacks the table.
    static std::unique_ptr<TabellaJet> Apri(const QString &file, const QString &tabella, QString *motivo = nullptr);
    // The tables of those names, in that order, read in one pass; empty with
    // the reason when any of them cannot be read whole.
    static std::vector<std::unique_ptr<TabellaJet>> Apri(const QString &file, const QStringList &tabelle,
                                                         QString *motivo = nullptr);
    // The names of the user tables of the database file; empty with the
    // reason when it cannot be read.
    static QStringList Tabelle(const QString &file, QString *motivo = nullptr);

    // The reader program: LettoreJet in the executable's folder.
    static QString ProgrammaLettura();

    const QList<Colonna> &Colonne() const override { return m_colonne; }
    int NumeroRighe() const override { return int(m_righe.size()); }
    using TabellaOrigine::Valore;
    QVariant Valore(int riga, int colonna) const override;

private:
    friend class LetturaTabelleJet;
    TabellaJet() = default;

    QList<Colonna> m_colonne;
    QList<QList<QVariant>> m_righe;
};
