#pragma once

#include "exchange/TabellaOrigine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// A dBASE III table (a .DBF file, with its .DBT for memo columns) of an
// earlier program, read through shapelib's DBF API. Found in a folder the
// user points at, it is untrusted input: only a regular file (no link) is
// opened; texts are decoded from the MS-DOS code page the file's language
// byte names (850 when it names none); a memo is read from its .DBT, block
// by block, up to a size cap. Deleted rows are not listed.
class TabellaDbf : public TabellaOrigine
{
public:
    ~TabellaDbf() override;

    // The table of that file; nullptr with the reason (Italian) when it is
    // missing, not a regular file or not a dBASE table.
    static std::unique_ptr<TabellaDbf> Apri(const QString &file, QString *motivo = nullptr);
    // The table named (without extension) in the folder, its file found in
    // any letter case ("CLI0" finds "cli0.dbf").
    static std::unique_ptr<TabellaDbf> ApriInCartella(const QString &cartella, const QString &tabella,
                                                      QString *motivo = nullptr);
    // The file of a name in a folder, matched without regard to case; "" when none.
    static QString TrovaFile(const QString &cartella, const QString &nome);

    const QList<Colonna> &Colonne() const override { return m_colonne; }
    int NumeroRighe() const override { return int(m_righe.size()); }
    using TabellaOrigine::Valore;
    QVariant Valore(int riga, int colonna) const override;

    // The code page of the texts ("CP850", "CP437", "CP1252" ...).
    const QByteArray &CodePage() const { return m_codePage; }

    // A memo larger than this is refused as a damaged file.
    static constexpr qint64 LimiteMemo = 1024 * 1024;

private:
    TabellaDbf() = default;
    QString Decodifica(QByteArrayView dati) const;
    QString Memo(QByteArrayView blocco) const;

    struct Dati;
    std::unique_ptr<Dati> m_dati;
    QList<Colonna> m_colonne;
    QList<int> m_righe; // the stored rows not deleted
    QByteArray m_codePage;
    QString m_fileMemo;
};
