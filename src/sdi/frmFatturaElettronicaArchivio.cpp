// The register window: the save of a new e-invoice, the delete, the
// adjustments of each view, the print and the side-menu command "Controllo".
#include "sdi/frmFatturaElettronica.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/tqVisteXML.h"
#include "framework/GrigliaRighe.h"
#include "framework/TQInternalButton.h"
#include "framework/tqExplorerBar.h"
#include "sdi/ArchivioRegistroFE.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/LetturaRegistroFE.h"
#include "sdi/ServiziSdi.h"
#include "sdi/TestiRegistroFE.h"
#include "shell/Avvio.h"
#include "shell/ServiziShell.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString TitoloFE = QStringLiteral("Fattura Elettronica");
const QString ComandoControllo = QStringLiteral("Controllo");
const QString PercorsoControllo = QStringLiteral("/SdI2FatturaPAWeb/AccediAlServizioAction.do");
const QString QueryControllo = QStringLiteral("pagina=controlla_fattura");

// Where the address of the exchange system's public check service is set.
const QString ChiaveImpostazioniFE = RegistroFE::ChiaveImpostazioni();
const QString NomeIndirizzoControllo = QStringLiteral("IndirizzoServizioControllo");

// The description of an error: an Errore's own text, else its cause in Italian.
QString Descrizione(const std::exception &e)
{
    return CauseErrori::Eccezione(e);
}

// A session value as a whole number; 0 when none is stored.
qint64 NumeroSessione(const QString &cChiave)
{
    if (!mDittaInLinea::EsisteValoreSessione(cChiave))
        return 0;
    return mDittaInLinea::ValoriSessione(cChiave).toLongLong();
}

// The package mode that the invoice editor chose (0 to 255).
quint8 ModoCreaZip()
{
    return quint8(NumeroSessione(QStringLiteral("FEApriCreaZip")) & 0xFF);
}

using RegistroFE::CartellaFatturePA;
using RegistroFE::NomeNellaCartella;

// The register row of that ID as stored (an empty row when it is gone).
LetturaRegistroFE::Registro RigaRegistro(qint32 nID)
{
    return LetturaRegistroFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
        .Riga(nID)
        .value_or(LetturaRegistroFE::Registro());
}

} // namespace

void frmFatturaElettronica::SchedaConferma(DatiScheda &, qint32 &IDRecord, bool &Annulla)
{
    // A saved e-invoice is never written again: its card keeps OK hidden.
    if (Frame()->ButtonOK()->isHidden())
        return;

    ArchivioRegistroFE archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo));
    qint32 id = 0;
    mFatturaElettronica::EsitoScrittura esito;
    try {
        // The progressive is taken in the catalogue first: when another PC or
        // company took it since the card started, the next free one is the
        // card's, and so is the file name that goes with it.
        const QString cProgressivo = archivio.RiservaProgressivo(cProgressivoInvio);
        if (cProgressivo != cProgressivoInvio) {
            cProgressivoInvio = cProgressivo;
            etcNomeFile->setText(ArchivioRegistroFE::NomeFile(cCodiceFiscaleAzienda, cProgressivoInvio));
        }

        ArchivioRegistroFE::NuovaFattura f;
        f.nIDFatturaEmessa = nIDFatturaEmessa;
        f.nTipoDocumento = cmbTipoDocumento->currentIndex() < 0 ? 0 : cmbTipoDocumento->currentIndex();
        f.cProgressivoInvio = cProgressivoInvio;
        f.cIdPaeseAzienda = cIdPaeseAzienda;
        f.cCodiceFiscaleAzienda = cCodiceFiscaleAzienda;
        f.cTxIdPaese = cTxIdPaese;
        f.cTxCodice = cTxCodice;
        f.cIpaDestinatario = etcLabel[16] ? etcLabel[16]->text() : QString();
        f.cPec = etcLabel[49] ? etcLabel[49]->text() : QString();
        f.nCodRubrica = nCodRubrica;
        f.nNumeroDocumento = nNumeroDocumento;
        f.cCodaDocumento = cCodaDocumento;
        f.dDataDocumento = QDate::fromString(etcDataFattura->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        f.nImporto = tqGestioneStringhe::ConvertiImporto(etcImporto->text());
        f.lDaInviare = lDaInviare;
        f.lDatiAziendaPresenti = mDittaInLinea::DatiAziendaCaricati();
        if (IDRecord == 0) {
            for (int r = 1; r <= grdInput2->Righe(); ++r) {
                if (IdRiga(grdInput2, r, QStringLiteral("IDAllegato")) != 0)
                    continue;
                f.allegati.push_back({grdInput2->TestoCella(r, QStringLiteral("NomeFile")),
                                      grdInput2->TestoCella(r, QStringLiteral("DescrizioneFile")),
                                      grdInput2->TestoCella(r, QStringLiteral("Note")),
                                      grdInput2->TestoCella(r, QStringLiteral("EstensioneFile")),
                                      grdInput2->TestoCella(r, QStringLiteral("NomeFileImportato"))});
            }
        }
        const QString cCartellaAllegati = RegistroFE::PercorsoAllegatiCliente(cCodRubrica);
        if (!f.allegati.empty())
            tg::Percorso(tg::PercorsoAllegatiRecord, cCartellaAllegati);
        // The file is generated inside the save, before its commit: the
        // register never names a file that is not there.
        id = archivio.SalvaNuova(f, cCartellaAllegati, Orologio::Adesso(),
                                 mFatturaElettronica::ScritturaNuovaFattura(
                                     tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), esito));
    } catch (const std::exception &e) {
        // Nothing was stored (the save rolled back and removed its files):
        // the card stays as it is.
        if (esito.stato == mFatturaElettronica::EsitoScrittura::NonScritta)
            mFatturaElettronica::ComunicaEsito(esito, 0);
        else
            tqSistema::Messaggio(QStringLiteral("Errore durante l'elaborazione dei dati!") + Acapo + Descrizione(e),
                                 tqSistema::vbCritical, windowTitle());
        Annulla = true;
        return;
    }
    IDRecord = id;

    // The row is stored with its file (or, refused, without a name): what
    // follows the file, with the package mode that the invoice editor
    // chose, and the editor's list shows the new state.
    mFatturaElettronica::ComunicaEsito(esito, ModoCreaZip());
    if (tqExplorerBar *editore = ServiziSdi::FrameFinestra(QStringLiteral("frmFatturaImmediata"))) {
        try {
            editore->RileggeDatabase();
        } catch (const std::exception &e) {
            Segnala(e);
        }
    }
}

void frmFatturaElettronica::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    const QString cData = FinestraRecord::TestoElenco(Frame(), 1);
    const QString cNumero = FinestraRecord::TestoElenco(Frame(), 2);
    Annulla = true;
    const QString cZip = RigaRegistro(IDRecord).cNomeFileZip;
    if (!cZip.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Operazione non consentita. Questo documento è incluso nel file ") + cZip +
                                 QStringLiteral(".") + Acapo +
                                 QStringLiteral("Ripetere l'operazione dopo aver eliminato il file zip associato "
                                                "dal menù Fattura Elettronica -> Creazione / Invio Pacchetti "
                                                "verso SDI."),
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    const quint8 risposta =
        tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione della fattura elettronica") + Acapo +
                                 (cNumero + QStringLiteral(" del ") + cData).trimmed() + QStringLiteral("?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2, windowTitle());
    if (risposta != tqSistema::vbYes)
        return;
    // The rows first, in one transaction; the files after its commit. A
    // failure is told there, and the row stays in the list.
    Annulla = !mFatturaElettronica::AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, IDRecord);
}

void frmFatturaElettronica::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = lModificata && lModificabile;
}

void frmFatturaElettronica::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    const bool lScheda = nTipo == tqFrame::Vista::SchedaInput;
    const bool lElenco = nTipo == tqFrame::Vista::Elenco;

    if (lElenco) {
        // Once the list shows, the card is no longer a new one.
        lNuovaFattura = false;
        lConfermaAutomatica = false;
        // The e-invoice that the invoice editor asked for opens once (the
        // value is spent before its card opens, which shows views of its own).
        if (const qint64 idVai = NumeroSessione(QStringLiteral("IDVaiFatturaElettronica")); idVai != 0) {
            mDittaInLinea::ValoreSessione(QStringLiteral("IDVaiFatturaElettronica"), qint32(0));
            Frame()->ModificaScheda(qint32(idVai), tqFrame::Chiusura::Lascia);
            return;
        }
    }

    if (lScheda && !lNuovaFattura)
        Frame()->ButtonOK()->setVisible(false);
    if (lScheda && lModificabile) {
        Frame()->ButtonOK()->setEnabled(true);
        Frame()->ButtonOK()->setVisible(true);
    }
    if (lScheda && nScheda == 2) {
        if (TQInternalButton *strip = Frame()->ButtonSchedaInterna())
            strip->Enabled(lModificabile);
        etcLabel[69]->setVisible(grdInput2->Righe() > 0 && Frame()->IDRecord() != 0);
    }
    if (lScheda && nScheda == 1) {
        etcLabel[40]->setVisible(grdInput1->Righe() > 0 && Frame()->IDRecord() != 0);
        if (lNuovaFattura) {
            tqSistema::Messaggio(QStringLiteral("Operazione non consentita in questo contesto!"),
                                 tqSistema::vbExclamation, windowTitle());
            Frame()->SchedaInput(0);
            return;
        }
    }
    AggiornaPannelloDocumento();

    // A new card asked for with the file at once confirms itself, as OK
    // does (the card's checks still apply). The press comes once the frame
    // has finished showing the card, and only once per card: a card that
    // its checks keep open waits for the user's OK.
    if (lScheda && lNuovaFattura && ModoCreaZip() > 0 && !lConfermaAutomatica) {
        lConfermaAutomatica = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (lNuovaFattura && Frame()->Visualizza() == tqFrame::Vista::SchedaInput)
                    Frame()->Conferma();
            },
            Qt::QueuedConnection);
    }
}

void frmFatturaElettronica::Stampa(quint8 nScheda)
{
    const qint32 id = Frame()->IDRecord();
    if (id <= 0)
        return;
    try {
        // A card still marked new: the document as it would be generated, without checks.
        if (lNuovaFattura) {
            mFatturaElettronica::GeneraFatturaElettronica(id, true, 0);
            return;
        }
        const QString cCartella = CartellaFatturePA();
        const QString cNomeFile = RigaRegistro(id).cNomeFile;
        const QString cPercorso = cCartella + cNomeFile;
        if (!NomeNellaCartella(cNomeFile) || !QFileInfo(cPercorso).isFile()) {
            tqSistema::Messaggio(QStringLiteral("File non trovato in ") + Acapo + cCartella, tqSistema::vbInformation,
                                 TitoloFE);
            return;
        }
        cTestoXml = LetturaDocumento::LeggiDocumentoXml(cPercorso, false);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Errore nella lettura del file!") + Acapo + QStringLiteral("(") +
                                 Descrizione(e) + QStringLiteral(")"),
                             tqSistema::vbInformation, TitoloFE);
        return;
    }

    QString cFoglio;
    if (nScheda == 0)
        cFoglio = tqVisteXML::FoglioStileFattura(cTestoXml, false);
    else if (nScheda == 1)
        cFoglio = tqVisteXML::FoglioStileFattura(cTestoXml, true);
    const QString cTesto = tqVisteXML::InserisciFoglioStile(cTestoXml, cFoglio);

    try {
        // The copy in the encoding that its declaration names.
        ServiziSdi::MostraDocumento(RegistroFE::ScriviCopiaStampa(cTesto));
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Errore nella lettura del file!") + Acapo + QStringLiteral("(") +
                                 Descrizione(e) + QStringLiteral(")"),
                             tqSistema::vbInformation, TitoloFE);
    }
}

void frmFatturaElettronica::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form || cComando != ComandoControllo)
        return;
    // The frame knows no command of that name: it has nothing more to do.
    AnnullaComando = true;
    QString cIndirizzo = Impostazioni::LeggiTesto(ChiaveImpostazioniFE, NomeIndirizzoControllo).trimmed();
    if (cIndirizzo.isEmpty()) {
        tqSistema::Messaggio(
            QStringLiteral("L'indirizzo del servizio di controllo delle fatture elettroniche non è impostato.") +
                Acapo +
                QStringLiteral("Indicare l'indirizzo del sito del Sistema di Interscambio (ad esempio "
                               "https://nome.del.sito) nel valore \"") +
                NomeIndirizzoControllo +
                QStringLiteral("\" della sezione \"FatturaElettronica\" delle impostazioni "
                               "del programma."),
            tqSistema::vbExclamation, windowTitle());
        return;
    }
    while (cIndirizzo.endsWith(QLatin1Char('/')))
        cIndirizzo.chop(1);
    if (!cIndirizzo.contains(QLatin1String("://")))
        cIndirizzo.prepend(QStringLiteral("https://"));
    const QUrl url(cIndirizzo + PercorsoControllo + QLatin1Char('?') + QueryControllo);
    if (!url.isValid() || url.host().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("L'indirizzo del servizio di controllo delle fatture elettroniche non è "
                                            "valido:") +
                                 Acapo + cIndirizzo,
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    if (const auto &apri = MainModulo::Servizi().ApriCollegamento)
        (void)apri(url);
}
