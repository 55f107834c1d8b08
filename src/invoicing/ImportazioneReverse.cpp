/*
 * Imports a received purchase invoice with VAT nature N6 so that it can be integrated, and shows
 * such invoices in a viewer. ImportaFatturaReverse obtains a path from ScegliFile and passes it to
 * ImportaFile, which reads and checks the document through LeggiFattura, displays it, asks for
 * confirmation and only then touches the supplier register. The outcome travels in a
 * FatturaImportata whose lImportata flag tells whether anything was imported, and ApplicaStato
 * copies part of it into the invoice being edited. The signature result belongs to the latest
 * reading, so it must be queried right after the document is read.
 */
#include "invoicing/ImportazioneReverse.h"

#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaFileEsterno.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/RendiXml.h"
#include "einvoice/VerificaFirmaP7m.h"
#include "einvoice/frmFEStampa.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "einvoice/tqVisteXML.h"
#include "invoicing/FornitoreReverse.h"
#include "invoicing/ServiziFatturazione.h"
#include "invoicing/StatoFattura.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QWidget>

namespace tg = tqGestioneTabelle;

namespace ImportazioneReverse {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Replacement for the system's file dialog, shared by the whole process. While it is empty
// ScegliFile opens dialogoReale.
DialogoFile dialogoFile;

Currency importo(const QString &blocco, const char *tag)
{
    return tqGestioneStringhe::ConvertiImporto(LetturaXml::LeggiImportoXml(blocco, QLatin1String(tag)));
}

QString testo(const QString &blocco, const char *tag)
{
    return LetturaXml::LeggiTagXml(blocco, QLatin1String(tag));
}

// The whole rate of a summary: its AliquotaIVA rounded to a whole number
// (ties to even, as the system's conversion did).
qint64 aliquotaIntera(const QString &cAliquota)
{
    QString t = cAliquota.trimmed();
    // The XML writes decimals with a dot; it becomes a comma before ConvertiImporto reads the
    // text.
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const qint64 g = tqGestioneStringhe::ConvertiImporto(t).grezzo();
    const qint64 scala = Currency::Scala;
    // Rounding works on the absolute value, and the sign is put back at the end, so -11.50 gives
    // -12 just as 11.50 gives 12.
    const qint64 assoluto = g < 0 ? -g : g;
    qint64 intero = assoluto / scala;
    const qint64 resto = assoluto % scala;
    // Doubling the remainder compares it with one half without leaving integers. 10.51 becomes 11;
    // at an exact half the odd number moves up and the even one stays, so 11.50 becomes 12 and
    // 10.50 becomes 10.
    if (resto * 2 > scala || (resto * 2 == scala && intero % 2 == 1))
        ++intero;
    return g < 0 ? -intero : intero;
}

QString foglioLocale(const QString &cXml)
{
    // The sheet shipped for the document's version; a 1.2 document without a
    // known version falls back to the shipped third-party sheet.
    const QString foglio = tqVisteXML::FoglioStileFattura(cXml, false);
    return foglio.isEmpty() ? tqVisteXML::CartellaFogli() + RendiXml::FoglioLocaleAssoSoftware : foglio;
}

// The signature of the file is missing or not valid, and which file it is.
QString messaggioFirma(const QString &cPercorso)
{
    return VerificaFirmaP7m::MessaggioFirmaNonValida + CrLf + QStringLiteral("File: ") + cPercorso;
}

QString dialogoReale(QWidget *finestra)
{
    // Cancelling returns an empty path, which ImportaFatturaReverse takes as no import.
    return QFileDialog::getOpenFileName(
        finestra, QStringLiteral("Seleziona il file di origine"), QString(),
        LetturaFileEsterno::FiltroQt(QStringLiteral("Singolo file XML, P7M|*.xml;*.xml.p7m")));
}

} // namespace

bool SerieReverse(quint8 nSezionale)
{
    return nSezionale == 6 || nSezionale == 11;
}

bool AvviaImportazione(const QString &cValoreCliente, quint8 nSezionale)
{
    // An asterisk typed as the customer starts the import, while MostraAvvisoImportazione answers
    // for an empty field. The two conditions exclude each other, and both require a series
    // accepted by SerieReverse.
    return cValoreCliente == QLatin1String("*") && SerieReverse(nSezionale);
}

bool MostraAvvisoImportazione(const QString &cValoreCliente, quint8 nSezionale)
{
    return cValoreCliente.isEmpty() && SerieReverse(nSezionale);
}

RigheReverse CaricaRigheReverse(const QString &cDatiBeniServizi, const QString &cTipoDocumento)
{
    // TD04 is the credit note of the FatturaPA format: the amounts of its N6 lines change sign, so
    // a total of 100.00 enters as -100.00.
    const qint64 segno = cTipoDocumento == QLatin1String("TD04") ? -1 : 1;
    RigheReverse r;
    // Counting the opening tags gives the number of blocks, which BloccoXml then takes by position
    // starting from 1.
    const int linee = int(cDatiBeniServizi.count(QLatin1String("<DettaglioLinee>")));
    for (int i = 1; i <= linee; ++i) {
        const QString b = LetturaXml::BloccoXml(cDatiBeniServizi, QStringLiteral("DettaglioLinee"), i);
        const QString natura = testo(b, "Natura");
        const QString aliquota = testo(b, "AliquotaIVA");
        const Currency prezzoTotale = importo(b, "PrezzoTotale");
        const Currency prezzoUnitario = importo(b, "PrezzoUnitario");
        Currency quantita = importo(b, "Quantita");
        // A missing or zero quantity counts as 1, so the line is entered with its total alone.
        if (quantita == Currency())
            quantita = Currency::daUnita(1);
        // Lines without a total are dropped, their description included.
        if (prezzoTotale == Currency())
            continue;
        RigaFattura riga;
        riga.cDescrizione = testo(b, "Descrizione");
        // The first two characters cover every N6 subcode. These are the lines to integrate, so
        // they get the 22 rate whatever AliquotaIVA the document carries.
        if (natura.left(2) == QLatin1String("N6")) {
            riga.nImporto = prezzoTotale * segno;
            riga.nAliquotaIva = Currency::daUnita(22);
            riga.cSiglaIva = QStringLiteral("22");
            // Three pieces at 50.00 give nImporto 150.00, taken from PrezzoTotale and not
            // recalculated, with quantity 3 and unit amount 50.00. For a quantity of 1 these two
            // fields are left alone.
            if (quantita != Currency::daUnita(1)) {
                riga.lRichiestaQuantita = true;
                riga.nQuantita = quantita.comeDouble();
                riga.nImportoUnitario = prezzoUnitario * segno;
            }
            riga.cTipoDato = QStringLiteral("Natura");
            riga.cRiferimentoTesto = natura;
        } else {
            // A line of another kind enters as description only: its total goes into
            // nRiferimentoNumero and its rate into cTipoDato, where "10.00" becomes "10.00%". It
            // adds no amount to the new invoice.
            riga.lSenzaImporto = true;
            riga.lAliquotaVuota = true;
            riga.cTipoDato = aliquota + QLatin1Char('%');
            riga.nRiferimentoNumero = prezzoTotale;
        }
        r.righe.push_back(riga);
    }

    const int riepiloghi = int(cDatiBeniServizi.count(QLatin1String("<DatiRiepilogo>")));
    for (int i = 1; i <= riepiloghi; ++i) {
        const QString b = LetturaXml::BloccoXml(cDatiBeniServizi, QStringLiteral("DatiRiepilogo"), i);
        const Currency imposta = importo(b, "Imposta");
        // A summary without tax, such as that of the N6 lines, has nothing to report here; the
        // ones that remain concern amounts the supplier has already taxed.
        if (imposta == Currency())
            continue;
        const qint64 indice = aliquotaIntera(testo(b, "AliquotaIVA"));
        // A rate with no place among the amounts is refused before the lines are read.
        if (indice < 0 || indice > 22)
            continue;
        // The whole rate is the position in both arrays: the summary at 10.00 goes to place 10.
        // The range test above keeps the index within 0 and 22.
        r.aImponibileRicevuto[size_t(indice)] = importo(b, "ImponibileImporto");
        r.aImpostaRicevuta[size_t(indice)] = imposta;
        r.lImportiAssoggettati = true;
    }
    // One notice line, placed after all the others, however many taxed summaries were found.
    if (r.lImportiAssoggettati) {
        RigaFattura avviso;
        avviso.cDescrizione = DescrizioneImportiAssoggettati;
        avviso.lSenzaImporto = true;
        avviso.lAliquotaVuota = true;
        r.righe.push_back(avviso);
    }
    return r;
}

// Applies the same tests as the summary loop of CaricaRigheReverse: summaries without tax are
// passed over and the rounded rate must lie between 0 and 22. Change both together, or a rate
// accepted here could be silently left out there.
QString AliquotaFuoriIntervallo(const QString &cDatiBeniServizi)
{
    const int riepiloghi = int(cDatiBeniServizi.count(QLatin1String("<DatiRiepilogo>")));
    for (int i = 1; i <= riepiloghi; ++i) {
        const QString b = LetturaXml::BloccoXml(cDatiBeniServizi, QStringLiteral("DatiRiepilogo"), i);
        if (importo(b, "Imposta") == Currency())
            continue;
        const QString aliquota = testo(b, "AliquotaIVA");
        // The limit applies after rounding: 22.50 becomes 22 and is accepted, while 24.00 is
        // returned as written for the message. An empty result means that no rate was refused.
        const qint64 indice = aliquotaIntera(aliquota);
        if (indice < 0 || indice > 22)
            return aliquota;
    }
    return QString();
}

LetturaFattura LeggiFattura(const QString &cPercorso, const QString &cIdCodiceAzienda)
{
    LetturaFattura l;
    // UltimoEsitoFirma, queried below, refers to the latest reading, so no other document may be
    // read in between.
    const QString xml = LetturaDocumento::LeggiDocumentoXml(cPercorso, true);
    // A signed file is taken only when its content matches its signature:
    // what the reading took from a .p7m as it stands, or nothing, is refused.
    if (VerificaFirmaP7m::FirmaDaSegnalare(LetturaDocumento::UltimoEsitoFirma())) {
        l.esito = LetturaFattura::Esito::Rifiutata;
        l.cMessaggio = messaggioFirma(cPercorso) + CrLf + QStringLiteral("La fattura non può essere importata.");
        return l;
    }
    // With nothing read and no signature to report, the result goes back as constructed and
    // without a message.
    if (xml.isEmpty())
        return l;
    // Refusal is the assumed outcome from here on: each early return below needs only its message,
    // and the outcome becomes Valida once all the checks have passed.
    l.esito = LetturaFattura::Esito::Rifiutata;
    if (!xml.contains(QLatin1String("<FatturaElettronicaHeader"))) {
        l.cMessaggio = QStringLiteral("Il File ") + cPercorso + QStringLiteral(" non è una Fattura Elettronica.");
        return l;
    }
    // The text is searched without the opening bracket, so a tag with a namespace prefix matches
    // too. The dot is required: a plain N6 without a subcode does not satisfy this check.
    if (!xml.contains(QLatin1String("Natura>N6."))) {
        l.cMessaggio = QStringLiteral("Il File ") + cPercorso + QStringLiteral(" non è una Fattura da integrare") +
                       CrLf + QStringLiteral("(non ci sono righe iva con Natura = N6.x)");
        return l;
    }
    l.cCausaleDocumento = QStringLiteral("Integrazione Fattura ") + testo(xml, "RiferimentoNormativo");
    // The customer's block is isolated first because the supplier's block has an IdCodice as well,
    // and a search in the whole document could return that one.
    const QString committente = LetturaXml::BloccoXml(xml, QStringLiteral("CessionarioCommittente"), 1);
    const QString idCommittente = testo(committente, "IdCodice");
    if (idCommittente != cIdCodiceAzienda) {
        l.cMessaggio = QStringLiteral("La Partita Iva (") + idCommittente +
                       QStringLiteral(") non identifica questa ditta") + CrLf +
                       QStringLiteral("La fattura non può essere importata.");
        return l;
    }
    const QString beniServizi = LetturaXml::BloccoXml(xml, QStringLiteral("DatiBeniServizi"), 1);
    // Checked before the lines are loaded, because CaricaRigheReverse skips such a summary without
    // telling anyone.
    const QString fuori = AliquotaFuoriIntervallo(beniServizi);
    if (!fuori.isEmpty()) {
        l.cMessaggio = QStringLiteral("Il File ") + cPercorso +
                       QStringLiteral(" contiene un riepilogo con aliquota iva ") + fuori +
                       QStringLiteral(" non gestita (sono ammesse aliquote da 0 a 22)") + CrLf +
                       QStringLiteral("La fattura non può essere importata.");
        return l;
    }

    l.esito = LetturaFattura::Esito::Valida;
    l.cXml = xml;
    l.cCedentePrestatore = LetturaXml::BloccoXml(xml, QStringLiteral("CedentePrestatore"), 1);
    l.cIdCodiceFornitore = testo(l.cCedentePrestatore, "IdCodice");
    l.cNomeFornitore = FornitoreReverse::NomeFornitore(l.cCedentePrestatore);
    const QString generali = LetturaXml::BloccoXml(xml, QStringLiteral("DatiGenerali"), 1);
    l.cTipoDocumento = testo(generali, "TipoDocumento");
    l.riferimento.nTipo = 4;
    l.riferimento.nRiferimentoNumeroLinea = 0;
    l.riferimento.cNumeroDocumento = testo(generali, "Numero");
    // A date missing or written in another form gives an invalid QDate; the import is not refused
    // for it.
    l.riferimento.dData = QDate::fromString(testo(generali, "Data"), QStringLiteral("yyyy-MM-dd"));
    l.righe = CaricaRigheReverse(beniServizi, l.cTipoDocumento);
    return l;
}

QString DomandaConferma(const LetturaFattura &lettura)
{
    return QStringLiteral("Fattura con Natura Iva N6") + CrLf + QStringLiteral("Fornitore: ") + lettura.cNomeFornitore +
           CrLf + QStringLiteral("Partita iva: ") + lettura.cIdCodiceFornitore + CrLf + QStringLiteral("Confermi?") +
           CrLf;
}

FatturaImportata ImportaFile(QWidget *finestra, const QString &cPercorso, const QString &cDidascalia,
                             const QString &cIdCodiceAzienda, const std::shared_ptr<tg::Connessione> &c)
{
    FatturaImportata f;
    // Reading changes nothing in the database. Until the user confirms, each return gives back f
    // without lImportata set, and a refused file adds its message.
    const LetturaFattura l = LeggiFattura(cPercorso, cIdCodiceAzienda);
    if (l.esito == LetturaFattura::Esito::Nessuna)
        return f;
    if (l.esito == LetturaFattura::Esito::Rifiutata) {
        tqSistema::Messaggio(l.cMessaggio, tqSistema::vbOKOnly);
        return f;
    }
    // The viewer is modal, so the user has seen and closed the invoice before the question
    // appears.
    VisualizzaFatturaXml(finestra, l.cXml);
    if (tqSistema::Messaggio(DomandaConferma(l), tqSistema::vbYesNo + tqSistema::vbQuestion, cDidascalia) !=
        tqSistema::vbYes)
        return f;

    f.cFileFatturaCollegata = cPercorso;
    f.nCodiceFornitore = FornitoreReverse::CercaFornitore(*c, l.cIdCodiceFornitore);
    // The supplier is entered only when the search finds none, and lFornitoreCreato tells the
    // caller that the register has a new entry.
    if (f.nCodiceFornitore == 0) {
        f.nCodiceFornitore = FornitoreReverse::CreaFornitore(c, l.cCedentePrestatore);
        f.lFornitoreCreato = true;
    }
    f.cNomeFornitore = l.cNomeFornitore;
    f.cCausaleDocumento = l.cCausaleDocumento;
    f.riferimento = l.riferimento;
    f.righe = l.righe;
    // Set last: if entering the supplier throws, no result marked as imported reaches the caller.
    f.lImportata = true;
    return f;
}

QString ScegliFile(QWidget *finestra, tg::Connessione &c)
{
    // A row stored by an earlier version may have no processed flag: Null
    // counts as not processed, as the list itself reads it.
    const bool daElaborare = !c.Valore(QStringLiteral("SELECT 1 FROM DiarioFlussiSDIDettagli WHERE XMLReverse AND "
                                                      "NOT IFNULL(Elaborato, 0) LIMIT 1"))
                                  .isNull();
    if (daElaborare) {
        // An answer without a value moves on to the file dialog. An answer with no file name in it
        // ends the choice with an empty path, and the dialog is not opened.
        const std::optional<QString> scelta = ServiziFatturazione::Attivi().ElencoFattureReverse(finestra);
        if (scelta) {
            // The list names a file of the received e-invoices folder: its
            // name alone is taken, so that no folder in it leads elsewhere.
            const QString nome = LetturaDocumento::NomeFileDaPercorso(*scelta);
            if (nome.isEmpty())
                return QString();
            return tg::Percorso(tg::PercorsoFattureFE) + nome;
        }
    }
    return dialogoFile ? dialogoFile(finestra) : dialogoReale(finestra);
}

FatturaImportata ImportaFatturaReverse(QWidget *finestra, const QString &cDidascalia, const QString &cIdCodiceAzienda,
                                       const std::shared_ptr<tg::Connessione> &c)
{
    const QString percorso = ScegliFile(finestra, *c);
    if (percorso.isEmpty())
        return FatturaImportata();
    return ImportaFile(finestra, percorso, cDidascalia, cIdCodiceAzienda, c);
}

void ApplicaStato(const FatturaImportata &importata, StatoFattura &stato)
{
    // An import refused or cancelled leaves the state as it was, including a file linked earlier.
    // The lines and the supplier are not copied here; the caller takes them from the result.
    if (!importata.lImportata)
        return;
    stato.cFileFatturaCollegata = importata.cFileFatturaCollegata;
    stato.aImponibileRicevuto = importata.righe.aImponibileRicevuto;
    stato.aImpostaRicevuta = importata.righe.aImpostaRicevuta;
}

void VisualizzaFatturaXml(QWidget *finestra, const QString &cXml, const QString &cAvviso)
{
    if (cXml.isEmpty())
        return;
    // The name is fixed and the viewer is not given a path, so the file has to be written here
    // before the window opens, and each view replaces the one before.
    const QString file = tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml");
    const QString testoVista = tqVisteXML::InserisciFoglioStile(cXml, foglioLocale(cXml));
    QCoreApplication::processEvents();
    // The previous view is deleted first: if the writing then fails, the viewer cannot show
    // another invoice in place of this one.
    QFile::remove(file);
    // A file that cannot be written leaves the viewer with its own message page.
    if (!tqGestioneStringheXML::ScriviFileTesto(file, tqGestioneStringheXML::RiferimentiCaratteri(testoVista), false))
        qWarning("FEStampa.xml non scritto");
    QCoreApplication::processEvents();
    frmFEStampa vista(finestra);
    vista.cAvviso = cAvviso;
    // Blocks until the window is closed, which is what lets ImportaFile ask its question
    // afterwards.
    vista.exec();
}

void VisualizzaFatturaCollegata(QWidget *finestra, const QString &cFileFatturaCollegata)
{
    if (cFileFatturaCollegata.isEmpty())
        return;
    const QString xml = LetturaDocumento::LeggiDocumentoXml(cFileFatturaCollegata, true);
    // A linked file spoiled since the import: told, and what could be read shown marked.
    if (VerificaFirmaP7m::FirmaDaSegnalare(LetturaDocumento::UltimoEsitoFirma())) {
        tqSistema::Messaggio(messaggioFirma(cFileFatturaCollegata), tqSistema::vbExclamation,
                             finestra ? finestra->windowTitle() : QString());
        // When nothing could be read xml is empty and no viewer opens: the message above is then
        // all the user gets.
        VisualizzaFatturaXml(finestra, xml, VerificaFirmaP7m::MessaggioFirmaNonValida);
        return;
    }
    VisualizzaFatturaXml(finestra, xml);
}

DialogoFile ImpostaDialogoFile(DialogoFile dialogo)
{
    // The previous dialog goes back to the caller, who can set it again when done; passing an
    // empty one restores the system's dialog.
    DialogoFile precedente = dialogoFile;
    dialogoFile = std::move(dialogo);
    return precedente;
}

} // namespace ImportazioneReverse
