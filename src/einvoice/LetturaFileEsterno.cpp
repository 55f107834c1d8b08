#include "einvoice/LetturaFileEsterno.h"

#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqVersioni.h"
#include "einvoice/Corrispettivi.h"
#include "einvoice/DocumentiEsterni.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/NomiFileSdi.h"
#include "einvoice/VerificaFirmaP7m.h"
#include "einvoice/XmlSicuro.h"
#include "einvoice/ZipMassivo.h"
#include "einvoice/tqGestioneStringheXML.h"

#include <QFileInfo>

namespace LetturaFileEsterno {

namespace {

// A DOCTYPE or an entity declaration, in any letter case; the NUL bytes
// dropped first, so that UTF-16 is seen too.
bool dichiaraDoctype(const QByteArray &dati)
{
    QByteArray testo = dati;
    testo.replace('\0', QByteArray());
    testo = testo.toUpper();
    return testo.contains("<!DOCTYPE") || testo.contains("<!ENTITY");
}

// The size of the regular file at the path; 0 for anything else.
qint64 dimensione(const QString &percorso)
{
    const QFileInfo fi(percorso);
    return fi.isFile() ? fi.size() : 0;
}

// The page of a refused document: nothing to show, the reason to tell.
Pagina rifiutata(Pagina p, const QString &motivo)
{
    p.rifiuto = motivo;
    p.lMostra = false;
    p.testo.clear();
    p.difetti.clear();
    return p;
}

} // namespace

QString RifiutoDimensione(qint64 nByte)
{
    if (nByte <= XmlSicuro::LimiteDocumento)
        return QString();
    return QStringLiteral("Il file supera la dimensione massima di %1 MB.")
        .arg(XmlSicuro::LimiteDocumento / (1024 * 1024));
}

QString RifiutoContenuto(const QByteArray &dati)
{
    if (dichiaraDoctype(dati))
        return QStringLiteral("Il file contiene una dichiarazione DOCTYPE e non viene letto.");
    QString codifica;
    switch (tqGestioneStringheXML::EsaminaCodificaXml(dati, &codifica)) {
    case tqGestioneStringheXML::StatoCodifica::Sconosciuta:
        return QStringLiteral("Codifica del file non riconosciuta: %1.").arg(codifica);
    case tqGestioneStringheXML::StatoCodifica::NonConforme:
        return QStringLiteral("Codifica del file non riconosciuta: il testo non è scritto nella codifica "
                              "dichiarata (%1).")
            .arg(codifica);
    case tqGestioneStringheXML::StatoCodifica::Leggibile:
        break;
    }
    return QString();
}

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
    // Too large a file is refused before anything reads it (or extracts it).
    QString motivo = RifiutoDimensione(dimensione(cSorgente));
    if (!motivo.isEmpty())
        return rifiutata(p, motivo);
    QString testo;
    try {
        testo = DocumentiEsterni::LeggiDocumento(cSorgente);
    } catch (const Errore &) {
        // The .xml beside a .p7m may be the one too large.
        motivo = RifiutoDimensione(dimensione(LetturaDocumento::UltimoFileLetto()));
        if (!motivo.isEmpty())
            return rifiutata(p, motivo);
        throw;
    }
    // The outcome of this reading, before anything else reads a signed file.
    const LetturaDocumento::EsitoFirma firma = LetturaDocumento::UltimoEsitoFirma();
    // The bytes that were read (the XML of a signed file), looked at as they are.
    const QString letto = LetturaDocumento::UltimoFileLetto();
    QByteArray dati;
    if (!letto.isEmpty() && FileCondivisi::Leggi(letto, XmlSicuro::LimiteDocumento, dati)) {
        motivo = RifiutoContenuto(dati);
        if (!motivo.isEmpty())
            return rifiutata(p, motivo);
    }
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
