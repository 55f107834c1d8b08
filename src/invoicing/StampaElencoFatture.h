#pragma once

#include "invoicing/SelezioneElencoFatture.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

// The printed list of documents or pro-formas, landscape, ten columns, with
// a footer of seven running totals and a parallel export of the same ten
// columns (a heading row, then one row per document).
namespace StampaElencoFatture {

// What the page header shows besides the columns: the card's texts as typed.
struct IntestazioneElenco
{
    bool lEmessa = true;
    QString dal; // the text of txtDa
    QString al;  // the text of txtA ("" leaves the title ending in " al ")
    ElencoFatture::Opzione opzione = ElencoFatture::Opzione::Tutti;
    QString gruppo;
    QString descrizioneGruppo;
    QDate oggi;
    QString codiceAzienda; // the company in line, for the job's title
};

enum class Esito {
    Stampata,  // the job ran and was closed (also when the user interrupted it)
    NonAvviata // the user declined the output, or it could not be opened
};

// The job's document title: the caption followed by the company's code,
// upper-cased with only letters and digits kept, at most 52 characters.
QString TitoloDocumento(const QString &didascalia, const QString &codiceAzienda);

// The title of the list: the caption, " dal ", the start and " al ", the end.
QString Titolo(const IntestazioneElenco &i);

// Lays the documents out on one new print job owned by proprietario. Shows
// nothing itself.
Esito StampaElencoDocumenti(QWidget *proprietario, const IntestazioneElenco &intestazione,
                            const QList<DocumentoElenco> &documenti);

} // namespace StampaElencoFatture
