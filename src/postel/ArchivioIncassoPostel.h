#pragma once

#include "common/Currency.h"
#include "postel/FileIncassoPostel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The three lists of the preview, with their counts: each invoice once, in
// one list only, in the order of its first line in the file.
struct AnteprimaIncassoPostel
{
    QString daIncassare; // open invoices with a residue: what the run collects
    int numeroDaIncassare = 0;
    QString giaIncassate; // closed or fully collected invoices
    int numeroGiaIncassate = 0;
    // Invoices to collect whose every payment line has an unreadable date:
    // the run leaves them open.
    QString dateIlleggibili;
    int numeroDateIlleggibili = 0;
};

// The automatic collection from the BancoPosta return file on the company
// database: the preview of the payment lines read and the run that records
// them. An invoice (SegnoMovimento 1) is found by the first 16 characters of
// its payment code (the first by ID when several share them). Every value is
// bound. The run writes in one transaction; a failure throws the data layer's
// Errore with nothing written.
class ArchivioIncassoPostel
{
public:
    // The collection type of the postal current account.
    static constexpr quint8 TipoContoCorrentePostale = 3;

    explicit ArchivioIncassoPostel(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // PathIncasso of the first Postel row; "" without a row or value.
    QString CartellaIncasso() const;
    // ContoCorrente of the first Postel row; "" without a row.
    QString ContoCorrente() const;

    // The lists of the payment lines, in the order of the file: a code that
    // matches no invoice is in none; a code on two lines is listed and
    // counted once, as the run collects it once.
    AnteprimaIncassoPostel Anteprima(const QList<FileIncassoPostel::RigaIncasso> &righe) const;

    // Collects every open invoice of the payment lines with a readable date:
    // one Incassi row for its residue (Importo less its collections; none
    // when nothing is left) and its item closed; a repeated code is collected
    // once. Then PathIncasso of the first Postel row becomes cartella. One
    // transaction. Returns the number of invoices closed.
    int Incassa(const QList<FileIncassoPostel::RigaIncasso> &righe, const QDateTime &adesso, const QString &cartella);

    // "Fattura n. 5 del 03/01/2024 di Euro 1.234,50", CR LF.
    static QString RigaElenco(qint64 numero, const QDate &data, Currency importo);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
