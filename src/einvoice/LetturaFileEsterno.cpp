#include "einvoice/LetturaFileEsterno.h"

#include "common/tqGestioneStringhe.h"
#include "common/tqVersioni.h"
#include "einvoice/Corrispettivi.h"
#include "einvoice/DocumentiEsterni.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/NomiFileSdi.h"
#include "einvoice/VerificaFirmaP7m.h"
#include "einvoice/ZipMassivo.h"
#include "einvoice/tqGestioneStringheXML.h"

#include <QFileInfo>

namespace LetturaFileEsterno {

QString FiltroSorgente(bool lMassivo)
{
    return lMassivo ? QStringLiteral("Download massivo ZIP|*.zip")
                    : QStringLiteral("Singolo file XML, P7M|*.xml;*.xml.p7m");
}

QString FiltroQt(const QString &cFiltro)
{
    const QString descrizione = cFiltro.section(QLatin1Char('|'), 0, 0);
    const QString modelli = cFiltro.section(QLatin1Char('|'), 1).split(QLatin1Char(';')).join(QLatin1Char(' '));
    return descrizione + QStringLiteral(" (") + modelli + QLatin1Char(')');
}

Rifiuto ValidaScheda(bool lFatture, bool lMassivo, const QString &cSorgente, const QString &cDidascalia)
{
    if (!lFatture && !lMassivo)
        return {QStringLiteral("Occorre selezionare il Tipo di Stampa!"), cDidascalia, QStringLiteral("chkFatture")};
    const QString errore = QStringLiteral("ERRORE!!!");
    if (cSorgente.isEmpty())
        return {QStringLiteral("Campo File di Origine obbligatorio!"), errore, QStringLiteral("txtSource")};
    if (tqGestioneStringhe::CercaFile(cSorgente, tqGestioneStringhe::AttributoNormale).isEmpty())
        return {QStringLiteral("Percorso o nome file di origine non valido!"), errore, QStringLiteral("txtSource")};
    return {};
}

Pagina Prepara(bool lMassivo, const QString &cSorgente)
{
    const QString temp = tqVersioni::CartellaTemp();
    Pagina p;
    p.percorso = temp + QStringLiteral("FEStampa.html");
    if (lMassivo) {
        p.testo = Corrispettivi::LeggiZipCorrispettivi(cSorgente);
        if (p.testo.isEmpty())
            p.testo = ZipMassivo::LeggiZipMassivo(cSorgente);
        return p;
    }
    const QString testo = DocumentiEsterni::LeggiDocumento(cSorgente);
    // The outcome of this reading, before anything else reads a signed file.
    const LetturaDocumento::EsitoFirma firma = LetturaDocumento::UltimoEsitoFirma();
    if (VerificaFirmaP7m::FirmaDaSegnalare(firma)) {
        p.avvisoVisualizzatore = VerificaFirmaP7m::MessaggioFirmaNonValida;
        if (firma == LetturaDocumento::EsitoFirma::NonValida) {
            p.avvisoFirma =
                VerificaFirmaP7m::MessaggioFirmaNonValida + QStringLiteral("\r\n") +
                QStringLiteral("Il contenuto del file non corrisponde alla sua firma e non viene mostrato.");
            p.lMostra = false;
            return p;
        }
        p.avvisoFirma = VerificaFirmaP7m::MessaggioFirmaNonValida + QStringLiteral("\r\n") +
                        QStringLiteral("Il contenuto viene mostrato così come si trova nel file, senza alcuna "
                                       "garanzia che sia integro.");
    }
    if (LetturaXml::IntestazioneFatturaXml(testo)) {
        p.percorso = temp + QStringLiteral("FEStampa.xml");
        p.testo = DocumentiEsterni::InserisciFoglioStile(testo, DocumentiEsterni::FoglioFattura());
        p.difetti = DocumentiEsterni::DifettiSchema(cSorgente);
    } else if (LetturaXml::DocumentoCorrispettivi(testo)) {
        p.testo = Corrispettivi::CorrispettiviHtml(testo, true, 0);
    } else if (!NomiFileSdi::VerificaNomeNotifica(QFileInfo(cSorgente).fileName()).isEmpty()) {
        // The name alone: a folder holding "_" must not make a notification of it.
        if (NomiFileSdi::FileOrdineNSO(cSorgente)) {
            p.percorso = temp + QStringLiteral("FEStampa.xml");
            p.testo = DocumentiEsterni::InserisciFoglioStile(testo, DocumentiEsterni::FoglioOrdine());
        } else {
            p.testo = QStringLiteral("<H2>Il file ") + cSorgente.toHtmlEscaped() +
                      QStringLiteral("<P>non è documento valido <I> (Fatture, Corrispettivi, Ordini)</I>.</H2>");
        }
    } else {
        p.percorso = temp + QStringLiteral("FEStampa.xml");
        p.testo = DocumentiEsterni::PreparaVistaNotifica(cSorgente);
    }
    return p;
}

bool Scrivi(const Pagina &pagina)
{
    // Written in Windows-1252: a letter the code page has not goes in as its reference.
    return tqGestioneStringheXML::ScriviFileTesto(pagina.percorso,
                                                  tqGestioneStringheXML::RiferimentiCaratteri(pagina.testo), false);
}

} // namespace LetturaFileEsterno
