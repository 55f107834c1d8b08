#include "archiving/EsportazionePdf.h"

#include "archiving/DocumentiPdf.h"

namespace sa = SelezioneArchiviazione;

namespace EsportazionePdf {

QString TestoAvanzamento(int n, int totale)
{
    return QStringLiteral("Fattura ") + QString::number(n) + QStringLiteral(" di ") + QString::number(totale);
}

int Esporta(const QString &cartella, const QList<sa::DocumentoArchivio> &documenti, QWidget *proprietario,
            const std::function<void()> &attendi, const std::function<void(int n, int totale)> &avanzamento)
{
    const sa::Titoli titoli = sa::TitoliAziendaInLinea();
    QSet<QString> usati;
    int n = 0;
    for (const sa::DocumentoArchivio &d : documenti) {
        const QString titolo = sa::TitoloDocumento(d, titoli);
        const QString nome = sa::NomeNonUsato(sa::NomePdfEsportazione(titolo, d), d.id, usati);
        DocumentiPdf::Scrivi(d, titolo, cartella + nome, DocumentiPdf::Uso::Esportazione, proprietario, attendi);
        ++n;
        if (avanzamento)
            avanzamento(n, int(documenti.size()));
        if (attendi)
            attendi();
    }
    return n;
}

} // namespace EsportazionePdf
