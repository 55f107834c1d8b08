/*
 * Writes a list of documents as PDFs, one after another, through DocumentiPdf::Scrivi. The
 * company's titles are read once before the loop, while the set usati lives through the whole run
 * and is passed along at each choice of a name. A stop by the user and a failure both leave as
 * exceptions, told apart by the number of the Errore.
 */
#include "archiving/EsportazionePdf.h"

#include "archiving/DocumentiPdf.h"
#include "common/Errore.h"
#include "platform/cAvanzamentoStampe.h"

namespace sa = SelezioneArchiviazione;

namespace EsportazionePdf {

namespace {

const QString Titolo = QStringLiteral("Esportazione Fatture in PDF");

} // namespace

QString TestoAvanzamento(int n, int totale)
{
    return QStringLiteral("Fattura ") + QString::number(n) + QStringLiteral(" di ") + QString::number(totale);
}

int Esporta(const QString &cartella, const QList<sa::DocumentoArchivio> &documenti, QWidget *proprietario,
            const std::function<void()> &attendi, const std::function<void(int n, int totale)> &avanzamento)
{
    const sa::Titoli titoli = sa::TitoliAziendaInLinea();
    QSet<QString> usati;
    // One progress for the whole run: the layouts' print jobs, one per document, show none of their own.
    cAvanzamentoStampe corsa(proprietario, Titolo, int(documenti.size()));
    // Counts finished documents only, so the stop message and the result tell what was really
    // written.
    int n = 0;
    for (const sa::DocumentoArchivio &d : documenti) {
        // Annulla stops the run between documents: the one in hand was finished whole.
        if (corsa.Interrotta())
            throw Errore(DocumentiPdf::EsecuzioneInterrotta,
                         QStringLiteral("Esportazione delle fatture in PDF interrotta dall'utente: ") +
                             (n == 1 ? QStringLiteral("esportato ") : QStringLiteral("esportati ")) +
                             DocumentiPdf::DocumentiDi(n, int(documenti.size())) + QLatin1Char('.'),
                         QStringLiteral("EsportazionePdf"));
        const QString titolo = sa::TitoloDocumento(d, titoli);
        const QString nome = sa::NomeNonUsato(sa::NomePdfEsportazione(titolo, d), d.id, usati);
        DocumentiPdf::Scrivi(d, titolo, cartella + nome, DocumentiPdf::Uso::Esportazione, proprietario, attendi);
        // Raised only after Scrivi has returned: a document that throws is not counted, and the
        // first one reported is 1.
        corsa.ImpostaAvanzamento(++n);
        if (avanzamento)
            avanzamento(n, int(documenti.size()));
        if (attendi)
            attendi();
    }
    // An Annulla pressed during the last document ends here as a normal run, since the check
    // stands at the head of the loop.
    return n;
}

} // namespace EsportazionePdf
