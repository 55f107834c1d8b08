#pragma once

#include "archiving/SelezioneArchiviazione.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The build of a consultation folder: under the folder chosen, "PDF/" with a
// PDF per document, "XML/" with an unchanged copy of each document's
// e-invoice file, "XMLStampe/" with the two invoice stylesheets and, per
// e-invoice, its document text with the instruction of its stylesheet, and
// the index page "Elenco.html" (ElencoConsultazione) written last.
namespace CartellaConsultazione {

inline const QString FoglioPA = QStringLiteral("fatturapa_v1.2.2.xsl");
inline const QString FoglioOrdinario = QStringLiteral("fatturaordinaria_v1.2.2.xsl");

struct Parametri
{
    QString cartella;      // the consultation folder, ending in "/"
    QString cartellaFE;    // the issued e-invoices folder, ending in "/"
    QString cartellaFogli; // the program folder holding the stylesheets, ending in "/"
    QString nomeAzienda;
    QString idCodice;
    QString anno, dal, al; // the year and the range as typed
    QString versione;      // the program's "major.minor.revision"
    QString sito;          // the maker's site, scheme included
    QWidget *proprietario = nullptr;
    std::function<void()> attendi; // lets the window repaint between steps
};

// The styled copy of a document text: the text with the stylesheet
// instruction of its transmission format ("FPA12", "FPR12"; none for
// another), ahead of the root element: after the XML declaration when the
// text has one, at its very start otherwise; earlier instructions removed.
QString TestoConFoglio(const QString &xml, const QString &formatoTrasmissione);

// Builds the folder from the documents in their order, under one progress
// window for the whole run; returns how many documents went in. Throws
// Errore at the first failure, and when the user pressed Annulla on the
// progress (after the document in hand, numbered
// DocumentiPdf::EsecuzioneInterrotta): what was written stays, the index page
// is not written.
int Crea(const Parametri &p, const QList<SelezioneArchiviazione::DocumentoArchivio> &documenti);

} // namespace CartellaConsultazione
