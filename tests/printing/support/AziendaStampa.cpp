/*
 * Fills a company's test database with the rows the document layouts read, and steers the print
 * jobs to PDF files that are then read back. A test starts from the constructor's company and
 * session values, inserts customers and documents, hands the returned row IDs to the methods that
 * add addresses, notes, lines and VAT rows, then prints and calls parole or testi. The database is
 * reached through db(), while the cached company and session values sit in mDittaInLinea behind
 * static functions, outside the fixture object. Amounts are stored as given, so a test must supply
 * totals that agree.
 */
#include "AziendaStampa.h"

#include "common/Connessione.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "platform/cMotoreStampa.h"

#include <QDir>

namespace tg = tqGestioneTabelle;

namespace {

// nullopt becomes an invalid QVariant, which Qt SQL binds as NULL, so the column is null and not
// an empty text or a zero; intero and importo follow the same rule.
QVariant testo(const std::optional<QString> &t)
{
    return t ? QVariant(*t) : QVariant();
}

QVariant intero(const std::optional<int> &n)
{
    return n ? QVariant(*n) : QVariant();
}

QVariant importo(const std::optional<Currency> &c)
{
    return c ? c->comeVariant() : QVariant();
}

// last_insert_rowid() belongs to one SQLite connection and moves with each row inserted on it, so
// a caller passes the connection that ran its INSERT and asks before inserting anything else.
qint32 ultimo(tg::Connessione &c)
{
    return c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

} // namespace

AziendaStampa::AziendaStampa()
{
    aziendaInLinea(datiPredefiniti());
    sessione(false, QStringLiteral("Fattura"), QStringLiteral("Fattura pro-forma"));
    stampaInPdf();
}

AziendaStampa::~AziendaStampa() = default;

void AziendaStampa::datiStudio(const DatiStudio &d)
{
    auto c = db();
    c->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
    // Values bind by position: after the fixed Sigla come eleven, in the order of the column list.
    c->Esegui(QStringLiteral("INSERT INTO DatiStudio (Sigla, Denominazione, Piede1, Piede2, Piede3, Piede4, "
                             "EscludiStampaNumeroFattura, IntestazioneColonna1, PrimaRigaInFattura, Coda, Coda2, "
                             "Coda3) VALUES ('S1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {d.denominazione, testo(d.piede1), testo(d.piede2), testo(d.piede3), testo(d.piede4),
               d.escludiStampaNumeroFattura, d.intestazioneColonna1, d.primaRigaInFattura, d.coda, d.coda2, d.coda3});
}

mDittaInLinea::DatiAziendaInLinea AziendaStampa::datiPredefiniti()
{
    mDittaInLinea::DatiAziendaInLinea d;
    d.TitoloFattura = QStringLiteral("Fattura");
    d.TitoloFatturaSezionale = QStringLiteral("Fattura B");
    d.TitoloNotaCredito = QStringLiteral("Nota di credito");
    d.TitoloProForma = QStringLiteral("Fattura pro-forma");
    d.TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");
    return d;
}

void AziendaStampa::aziendaInLinea(const mDittaInLinea::DatiAziendaInLinea &dati)
{
    // The name passed here is fixed and does not follow the DatiStudio row, even when a test
    // stores another denominazione there.
    mDittaInLinea::AggiornaDatiAzienda(dati, QStringLiteral("Studio Prova"));
}

void AziendaStampa::sessione(bool stampaLogo, const QString &descrizioneDocumento, const QString &descrizioneProForma)
{
    // The three values are written together, so a caller that wants to change one must repeat the
    // other two.
    mDittaInLinea::ValoreSessione(QStringLiteral("StampaLogo"), stampaLogo);
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneDocumento"), descrizioneDocumento);
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneProForma"), descrizioneProForma);
}

qint32 AziendaStampa::cliente(const Cliente &cl)
{
    auto c = db();
    // A key given by the test is stored as it stands, which lets two customers share one sort key.
    const QString chiave =
        cl.chiaveRicerca.isEmpty() ? tqGestioneStringhe::NormalizzaTesto(cl.ragioneSociale, true) : cl.chiaveRicerca;
    c->Esegui(
        QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, TitoloCortesia, PartitaIva, CodiceFiscale, "
                       "ChiaveRicerca, CodGruppo, InserisciNote, ClientePrivato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {cl.codice, cl.ragioneSociale, cl.titoloCortesia, cl.partitaIva, cl.codiceFiscale, chiave, cl.codGruppo,
         cl.inserisciNote});
    // Read before the notes and address rows go in, since their inserts would move
    // last_insert_rowid() to their own rows. nota and sede need this row ID, not cl.codice.
    const qint32 id = ultimo(*c);
    if (cl.note)
        nota(id, *cl.note);
    // Set by default: a customer without an address row needs sede = std::nullopt.
    if (cl.sede)
        sede(id, *cl.sede);
    return id;
}

void AziendaStampa::sede(qint32 idRubrica, const Sede &s)
{
    db()->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {idRubrica, s.tipoSede, s.indirizzo, testo(s.cap), testo(s.comune), testo(s.provincia)});
}

void AziendaStampa::nota(qint32 idRubrica, const QString &t)
{
    db()->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) VALUES (?, ?)"), {idRubrica, t});
}

qint32 AziendaStampa::gruppo(const QString &sigla, const QString &descrizione)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO Gruppi (Sigla, Descrizione) VALUES (?, ?)"), {sigla, descrizione});
    return ultimo(*c);
}

qint32 AziendaStampa::fattura(const Testata &t)
{
    auto c = db();
    // Fifteen values in the order of campi; a new column has to be added in both lists and as a
    // placeholder in both INSERT statements.
    const QVariantList valori{t.codRubrica,
                              t.numero,
                              t.data,
                              t.imponibile.comeVariant(),
                              t.iva.comeVariant(),
                              t.totaleAltriAddebiti.comeVariant(),
                              t.cassa1.comeVariant(),
                              t.cassa2.comeVariant(),
                              t.ritenutaAcconto.comeVariant(),
                              importo(t.altraRitenuta),
                              t.importoScontoCassa.comeVariant(),
                              t.importo.comeVariant(),
                              t.codiceIncasso,
                              t.partitaChiusa,
                              intero(t.sezionale)};
    const QString campi = QStringLiteral("codRubrica, NumeroDocumento, DataDocumento, Imponibile, Iva, "
                                         "TotaleAltriAddebiti, Cassa1, Cassa2, RitenutaAcconto, AltraRitenuta, "
                                         "ImportoScontoCassa, Importo, CodiceIncasso, PartitaChiusa, Sezionale");
    // Only FattureEmesse has the sign, appended as a sixteenth value to a copy of the fifteen. For
    // a pro-forma t.segno is ignored.
    if (t.emesso)
        c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (%1, SegnoMovimento) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(campi),
                  QVariantList(valori) << intero(t.segno));
    else
        c->Esegui(
            QStringLiteral("INSERT INTO FattureProForma (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(campi),
            valori);
    // The ID counts within its own table, so an issued document and a pro-forma can both have ID
    // 1; riga must be called with the matching emesso.
    return ultimo(*c);
}

qint32 AziendaStampa::riga(qint32 idDocumento, bool emesso, const Riga &r)
{
    auto c = db();
    // The document goes into one of the two ID columns and 0 into the other, and its customer is
    // looked up in the matching table. For riga(7, false, r) the row gets 0 and 7, and codRubrica
    // comes from the FattureProForma row with ID 7. DataSistema is the same for each line, so only
    // r.ordine can tell their order.
    c->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, IDFatturaProForma, codRubrica, "
                             "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, AliquotaIva, "
                             "TipoAddebito, RichiestaQuantita, Quantita, ImportoUnitario, OrdineRighe, DataSistema) "
                             "VALUES (?, ?, (SELECT codRubrica FROM %1 WHERE ID = ?), 'CONS', ?, 'R01', ?, ?, ?, ?, ?, "
                             "?, ?, ?, '2024-03-15 08:00:00')")
                  .arg(emesso ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma")),
              {emesso ? idDocumento : 0, emesso ? 0 : idDocumento, idDocumento, r.siglaIva, r.testo,
               r.importo.comeVariant(), r.aliquota.comeVariant(), r.tipoAddebito, r.richiestaQuantita,
               r.quantita.comeVariant(), r.importoUnitario.comeVariant(), r.ordine});
    return ultimo(*c);
}

qint32 AziendaStampa::rigaIva(qint32 idFatturaEmessa, const std::optional<QString> &siglaIva,
                              std::optional<Currency> imponibile, std::optional<Currency> iva)
{
    auto c = db();
    // Independent of the lines written by riga: taxable amount and tax are not summed from them.
    c->Esegui(QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, CodPianoDeiConti, "
                             "Imponibile, Iva) VALUES (?, ?, 'R01', ?, ?)"),
              {idFatturaEmessa, testo(siglaIva), importo(imponibile), importo(iva)});
    return ultimo(*c);
}

qint32 AziendaStampa::fatturaElettronicaIva(qint32 idFatturaEmessa, int esigibilitaIva)
{
    auto c = db();
    // The file name drops the sign, so records for 5 and -5 both carry the name ending in _5.xml
    // while IDFatturaEmessa keeps 5 and -5 apart.
    c->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile, EsigibilitaIva) "
                             "VALUES (?, ?, ?)"),
              {idFatturaEmessa, QStringLiteral("IT01234567890_%1.xml").arg(qAbs(idFatturaEmessa)), esigibilitaIva});
    return ultimo(*c);
}

void AziendaStampa::stampaInPdf(int annullaAlPasso, DestinazioneStampa risposta)
{
    // Mind the order: Rispondi takes the destination first and the cancelling step second, the
    // reverse of this method.
    m_stampa.Rispondi(risposta, annullaAlPasso);
}

QStringList AziendaStampa::pdf()
{
    return cMotoreStampa::FileProva();
}

QString AziendaStampa::ultimoPdf()
{
    const QStringList f = pdf();
    // constLast needs a list that is not empty, hence the test first.
    return f.isEmpty() ? QString() : f.constLast();
}

QList<ParolePdf::Parola> AziendaStampa::parole()
{
    // The file is read again on each call; with no PDF written the result is an empty list,
    // without trying to open a file.
    const QString f = ultimoPdf();
    return f.isEmpty() ? QList<ParolePdf::Parola>() : ParolePdf::Parole(f);
}

QStringList AziendaStampa::testi()
{
    QStringList t;
    for (const ParolePdf::Parola &p : parole())
        t << p.testo;
    return t;
}

bool AziendaStampa::paginaMenu(const QString &pagina) const
{
    // programma() has to end with a separator, because the folder name is simply appended.
    const QString menu = cartelle.programma() + QStringLiteral("Menu/");
    // mkpath also succeeds when the folder exists, but QFile::copy never overwrites: a second call
    // for the same page returns false.
    return QDir().mkpath(menu) && QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/") + pagina, menu + pagina);
}
