#include "sdi/ArchivioPacchettiInvio.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "common/tqSistema.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/XmlSicuro.h"
#include "sdi/ControlliSdi.h"
#include "sdi/ScrittureInCorso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <zip.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Ready, not yet in a package, and either not addressed to a six-character
// public-administration office or made as a signed public-administration file.
const QString SqlCandidati = QStringLiteral(
    "SELECT ID, IFNULL(NomeFile, ''), IFNULL(NuovaPA, 0), IFNULL(NumeroDocumento, 0), IFNULL(CodaDocumento, ''), "
    "DataDocumento, IFNULL(CodRubrica, 0) FROM FattureElettroniche "
    "WHERE (length(IpaDestinatario) <> 6 OR IFNULL(NuovaPA, 0)) AND IFNULL(DaInviare, 0) AND NOT IFNULL(Zippato, 0) "
    "ORDER BY ID");

struct Candidato
{
    qint32 nId = 0;
    QString cNomeFile;
    bool lNuovaPA = false;
    qint64 nNumero = 0;
    QString cCoda;
    QString cData; // yyyy-mm-dd, or ""
    qint64 nCodRubrica = 0;
    // The file that goes into the package: NomeFile, + ".p7m" for a signed one.
    QString FilePacchetto() const { return lNuovaPA ? cNomeFile + QStringLiteral(".p7m") : cNomeFile; }
};

std::vector<Candidato> LeggiCandidati(tg::Connessione &c)
{
    std::vector<Candidato> righe;
    tg::Cursore q(c, SqlCandidati);
    while (q.Avanti())
        righe.push_back({qint32(q.Intero(0)), q.Testo(1), q.Intero(2) != 0, q.Intero(3), q.Testo(4),
                         q.Nullo(5) ? QString() : q.Testo(5).left(10), q.Intero(6)});
    return righe;
}

// A plain file name of the folder (no path, no link): what the journal and
// the register hold is data, and is never used as a path.
bool NomeSemplice(const QString &nome)
{
    return !nome.isEmpty() && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
           nome != QLatin1String(".") && nome != QLatin1String("..");
}

bool FilePresente(const QString &cartella, const QString &nome)
{
    if (!NomeSemplice(nome))
        return false;
    const QFileInfo f(cartella + nome);
    return f.isFile() && !f.isSymLink();
}

// A step of a package's creation that failed, by its cause (a phrase as
// CauseErrori gives them): the creation tells it after its message.
[[noreturn]] void fallita(const QString &causa)
{
    throw Errore(58, causa);
}

// The folder made when missing; else the cause why it cannot be: a file in
// its place or in the place of a folder above it, a folder that refuses new
// names, a full disk...
void creaCartella(const QString &percorso)
{
    if (QDir().mkpath(percorso))
        return;
    // The first folder of the path that is missing, tried alone, tells why.
    QString cartella = QDir::cleanPath(percorso);
    for (QString sopra = QFileInfo(cartella).path(); sopra != cartella && !QFileInfo(sopra).isDir();
         sopra = QFileInfo(cartella).path())
        cartella = sopra;
    errno = 0;
    const int esito = ::mkdir(QFile::encodeName(cartella).constData(), 0777);
    const int codice = esito == 0 ? 0 : errno;
    if (esito == 0)
        ::rmdir(QFile::encodeName(cartella).constData());
    fallita(QStringLiteral("la cartella %1 non può essere creata: %2")
                .arg(cartella, CauseErrori::Sistema(codice != 0 ? codice : EIO)));
}

// The archive's write told to the caller's wait, at most a hundred times.
void AvanzamentoArchivio(zip_t *, double, void *attesa)
{
    (*static_cast<const std::function<void()> *>(attesa))();
}

// The files (plain names of the folder) added from where they are to a new
// archive, opened once and written when closed (a package holds thousands of
// files: adding them one archive write at a time would rewrite the archive
// for each). The entries go in name order. The library writes the archive
// under a temporary name beside it ("<name>.XXXXXX") and renames it when
// complete; the archive is then made durable.
void ScriviArchivio(const QString &fileZip, const QString &cartella, QStringList file,
                    const std::function<void()> &attesa)
{
    std::sort(file.begin(), file.end());
    int codice = 0;
    errno = 0;
    zip_t *z = zip_open(QFile::encodeName(fileZip).constData(), ZIP_CREATE | ZIP_EXCL, &codice);
    if (!z)
        fallita(QStringLiteral("il file %1 non può essere creato: %2").arg(fileZip, CauseErrori::Zip(codice, errno)));
    if (attesa)
        zip_register_progress_callback_with_state(z, 0.01, &AvanzamentoArchivio, nullptr,
                                                  const_cast<std::function<void()> *>(&attesa));
    for (const QString &f : file) {
        zip_source_t *sorgente = zip_source_file(z, QFile::encodeName(cartella + f).constData(), 0, -1);
        if (!sorgente || zip_file_add(z, f.toUtf8().constData(), sorgente, ZIP_FL_ENC_UTF_8) < 0) {
            const QString causa = CauseErrori::Zip(z);
            if (sorgente)
                zip_source_free(sorgente);
            zip_discard(z);
            fallita(QStringLiteral("il file %1 non può essere aggiunto al pacchetto: %2").arg(cartella + f, causa));
        }
        if (attesa)
            attesa();
    }
    if (zip_close(z) != 0) {
        const QString causa = CauseErrori::Zip(z);
        zip_discard(z);
        fallita(QStringLiteral("il file %1 non può essere scritto: %2").arg(fileZip, causa));
    }
    if (!FileCondivisi::Sincronizza(fileZip))
        fallita(QStringLiteral("il file %1 non può essere salvato su disco").arg(fileZip));
}

// The entries of an archive; -1 when it cannot be read as one.
qint64 VociArchivio(const QString &fileZip)
{
    try {
        return tqSistema::ContaFileZip(fileZip);
    } catch (const std::exception &) {
        return -1;
    }
}

// The names an interrupted run may leave in the outgoing folder.
const QRegularExpression &NomePacchettoFile()
{
    static const QRegularExpression r(QStringLiteral("^IT[0-9A-Z]{11,16}_[0-9A-Z]{5}\\.ZIP(_TEST)?$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return r;
}
const QRegularExpression &NomeTemporaneoFile()
{
    static const QRegularExpression r(QStringLiteral("^_(.+\\.ZIP(_TEST)?)\\.TMP$"));
    return r;
}
// The library's temporary file of an archive being written (of a package's
// temporary file, or of a package as the earlier program wrote it in place).
const QRegularExpression &NomeTemporaneoArchivio()
{
    static const QRegularExpression r(
        QStringLiteral("^(_.+\\.ZIP(_TEST)?\\.TMP|IT[0-9A-Z]{11,16}_[0-9A-Z]{5}\\.ZIP(_TEST)?)\\.[0-9A-Za-z]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    return r;
}

QString Data(const QString &iso)
{
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The bytes of a plain file of the folder, within the size of a document; "" when it cannot be read.
// Opened once, without following a link; read in one piece of the size the
// open file has (a buffer of the cap's size for every file of a package
// would cost more than reading it).
QByteArray LeggiFile(const QString &percorso)
{
    QFile f;
    if (!FileCondivisi::Apri(percorso, XmlSicuro::LimiteDocumento, f))
        return {};
    return f.read(std::min(f.size(), XmlSicuro::LimiteDocumento));
}

// Why the exchange system would reject the e-invoice's file (a file written
// by an earlier version may hold a VAT summary that does not add up): the
// refusal told as the writer tells it; "" when it passes. A signed file is
// checked through the XML stored beside it (the one that was signed), else
// through the XML inside the signature.
QString RifiutoSdi(const QString &cartella, const Candidato &c)
{
    QString percorso = cartella + c.cNomeFile;
    if (c.lNuovaPA && !FilePresente(cartella, c.cNomeFile))
        percorso = LetturaDocumento::EstraiP7m(cartella + c.FilePacchetto());
    const std::vector<ControlliSdi::Difetto> difetti = ControlliSdi::Verifica(LeggiFile(percorso));
    if (difetti.empty())
        return QString();
    return ControlliSdi::TestoRifiuto(QString::number(c.nNumero) + c.cCoda, Data(c.cData), difetti);
}

// Where a ready e-invoice stands for a package.
enum class Presenza {
    Manca,     // its file (the signed one for a public administration) is not in the folder
    Pronta,    // it goes into the package
    Rifiutata, // its file breaks a check of the exchange system: it stays out
};

Presenza PresenzaDi(const QString &cartella, const Candidato &c, QString *rifiuto = nullptr)
{
    if (!FilePresente(cartella, c.FilePacchetto()))
        return Presenza::Manca;
    const QString r = RifiutoSdi(cartella, c);
    if (rifiuto)
        *rifiuto = r;
    return r.isEmpty() ? Presenza::Pronta : Presenza::Rifiutata;
}

// A customer as the package records it: its register row and its name.
struct Cliente
{
    qint64 nRubrica = 0; // Rubrica ID; 0 when there is no such customer
    QString cCodiceFiscale, cPartitaIva;
    QString cNominativo; // as NominativoCliente
};

Cliente LeggiCliente(tg::Connessione &c, qint64 nCodRubrica)
{
    Cliente k;
    QString ragione;
    {
        tg::Cursore q(c,
                      QStringLiteral("SELECT ID, IFNULL(CodiceFiscale, ''), IFNULL(PartitaIva, ''), "
                                     "IFNULL(RagioneSociale, '') FROM Rubrica WHERE Codice = ?"),
                      {nCodRubrica});
        if (!q.Avanti())
            return k;
        k.nRubrica = q.Intero(0);
        k.cCodiceFiscale = q.Testo(1);
        k.cPartitaIva = q.Testo(2);
        ragione = q.Testo(3);
    }
    if (!(k.cPartitaIva.trimmed().isEmpty() && k.cCodiceFiscale.size() == 16)) {
        k.cNominativo = ragione;
        return k;
    }
    tg::Cursore p(c,
                  QStringLiteral("SELECT IFNULL(Cognome, ''), IFNULL(Nome, '') FROM RubricaPersone "
                                 "WHERE IDRubrica = ? AND CodiceFiscale = ? ORDER BY Tipo"),
                  {k.nRubrica, k.cCodiceFiscale});
    if (p.Avanti())
        k.cNominativo = p.Testo(0).trimmed() + QLatin1Char(' ') + p.Testo(1).trimmed();
    return k;
}

// The content page of a package from its candidates (presenti: whether each
// one's file is in the folder); nominativo gives a customer's name by code.
QString Contenuto(const std::vector<Candidato> &candidati, const std::vector<Presenza> &presenti,
                  const QString &cNomePacchetto, bool lTest, bool lDiario, const QDate &oggi, const QString &cFatturePA,
                  const std::function<QString(qint64)> &nominativo)
{
    QString righe, mancanti, rifiutati;
    for (size_t i = 0; i < candidati.size(); ++i) {
        const Candidato &c = candidati[i];
        if (presenti[i] == Presenza::Rifiutata)
            rifiutati += c.FilePacchetto().toHtmlEscaped() + QStringLiteral("<BR>");
        if (presenti[i] != Presenza::Pronta) {
            if (presenti[i] == Presenza::Manca && c.lNuovaPA)
                mancanti += c.cNomeFile.toHtmlEscaped() + QStringLiteral("<BR>");
            continue;
        }
        righe += c.cNomeFile.toHtmlEscaped() + QStringLiteral(": Doc. n. ") +
                 (QString::number(c.nNumero) + c.cCoda).toHtmlEscaped() + QStringLiteral(" del ") + Data(c.cData) +
                 QStringLiteral(" (") + QString::number(c.nCodRubrica) + QStringLiteral(" - ") +
                 nominativo(c.nCodRubrica).toHtmlEscaped() + QStringLiteral(")<BR>") + CrLf;
    }
    QString risultato;
    if (!righe.isEmpty())
        risultato = QStringLiteral("Contenuto del file ") + cNomePacchetto.toHtmlEscaped() + QStringLiteral("<BR>") +
                    CrLf + righe;
    if (!mancanti.isEmpty() && !lDiario)
        risultato += QStringLiteral("<P>Il pacchetto non conterrà i seguenti file verso la PA che dovranno essere "
                                    "necessariamente firmati ed inseriti nella cartella <BR>") +
                     cFatturePA.toHtmlEscaped() + QStringLiteral(":<BR>") + mancanti;
    if (!rifiutati.isEmpty() && !lDiario)
        risultato += QStringLiteral("<P>Il pacchetto non conterrà i seguenti file che il Sistema di Interscambio "
                                    "scarterebbe (la fattura va corretta e il file generato di nuovo):<BR>") +
                     rifiutati;
    if (risultato.isEmpty())
        return QStringLiteral("Nessun documento pronto per l'invio!");
    if (lTest) {
        risultato += QStringLiteral("<p><CENTER>INVIO TEST - ATTENZIONE! - INVIO TEST</CENTER>");
        if (oggi.year() == 2018)
            risultato += QStringLiteral("<P>Fino al 31 Dicembre 2018 potete simulare, liberamente, il processo di "
                                        "invio allo SDI.");
        risultato += QStringLiteral("<P>Le Fatture Elettroniche inviate sono solo INVII DI PROVA!!!");
    }
    return risultato;
}

} // namespace

const QString ArchivioPacchettiInvio::TitoloCreazione = QStringLiteral("Creazione / Invio Pacchetti verso SDI");
const QString ArchivioPacchettiInvio::ErroreCreazione =
    QStringLiteral("ATTENZIONE!\r\nSi è verificato un errore nella generazione del file compresso.\r\n"
                   "Occorre ripetere l'operazione di Creazione / Invio Pacchetti verso SDI.");
QString ArchivioPacchettiInvio::TestoErroreCreazione(const QString &causa)
{
    // The cause goes on the line before the last one, which says what to do.
    const qsizetype ultima = ErroreCreazione.lastIndexOf(CrLf);
    return ErroreCreazione.left(ultima) + CrLf + QStringLiteral("Causa: ") + causa + QLatin1Char('.') +
           ErroreCreazione.mid(ultima);
}

const QString ArchivioPacchettiInvio::TitoloEliminazione = QStringLiteral("Elimina Pacchetto di Invio");
const QString ArchivioPacchettiInvio::RifiutoInviato =
    QStringLiteral("Operazione non consentita.\r\nIl file è già stato inviato al Sistema di Interscambio.");
const QString ArchivioPacchettiInvio::RifiutoRicevuto =
    QStringLiteral("Operazione non consentita.\r\nIl pacchetto è stato ricevuto dal Sistema di Interscambio.");

ArchivioPacchettiInvio::ArchivioPacchettiInvio(std::shared_ptr<tg::Connessione> azienda, Cartelle cartelle)
    : m_azienda(std::move(azienda)), m_cartelle(std::move(cartelle))
{
}

ArchivioPacchettiInvio::Pronti ArchivioPacchettiInvio::ContaPronti() const
{
    Pronti p;
    for (const Candidato &c : LeggiCandidati(*m_azienda)) {
        QString rifiuto;
        switch (PresenzaDi(m_cartelle.cFatturePA, c, &rifiuto)) {
        case Presenza::Pronta:
            ++p.nConteggio;
            break;
        case Presenza::Rifiutata:
            p.cRifiutati += rifiuto;
            break;
        case Presenza::Manca:
            if (c.lNuovaPA)
                p.cNonFirmati += c.cNomeFile + CrLf;
            break;
        }
    }
    return p;
}

QString ArchivioPacchettiInvio::NominativoCliente(qint64 nCodRubrica) const
{
    return LeggiCliente(*m_azienda, nCodRubrica).cNominativo;
}

QString ArchivioPacchettiInvio::Nominativo(QHash<qint64, QString> &nomi, qint64 nCodRubrica) const
{
    auto it = nomi.constFind(nCodRubrica);
    if (it == nomi.constEnd())
        it = nomi.insert(nCodRubrica, NominativoCliente(nCodRubrica));
    return *it;
}

QString ArchivioPacchettiInvio::ContenutoPacchetto(const QString &cNomePacchetto, bool lTest, bool lDiario,
                                                   const QDate &oggi) const
{
    const std::vector<Candidato> candidati = LeggiCandidati(*m_azienda);
    std::vector<Presenza> presenti;
    presenti.reserve(candidati.size());
    for (const Candidato &c : candidati)
        presenti.push_back(PresenzaDi(m_cartelle.cFatturePA, c));
    QHash<qint64, QString> nomi; // by customer code: a package holds many invoices of few customers
    return Contenuto(candidati, presenti, cNomePacchetto, lTest, lDiario, oggi, m_cartelle.cFatturePA,
                     [&](qint64 n) { return Nominativo(nomi, n); });
}

QString ArchivioPacchettiInvio::FilePacchetto(const QString &cNomePacchetto) const
{
    return m_cartelle.cDatiVersoSDI + cNomePacchetto.trimmed().toUpper();
}

QString ArchivioPacchettiInvio::NomeTemporaneo(const QString &cNomePacchetto)
{
    return QLatin1Char('_') + cNomePacchetto.trimmed().toUpper() + QStringLiteral(".TMP");
}

qint32 ArchivioPacchettiInvio::CreaPacchettoInvio(QString &cNomePacchetto, bool lTest, const QDateTime &adesso,
                                                  const std::function<void()> &attesa)
{
    const QString nome = lTest ? cNomePacchetto + QStringLiteral("_TEST") : cNomePacchetto;
    const QString fileZip = FilePacchetto(nome);
    const QString temporaneo = m_cartelle.cDatiVersoSDI + NomeTemporaneo(nome);
    if (!NomeSemplice(nome.trimmed()))
        throw Errore(58, TestoErroreCreazione(QStringLiteral("nome del pacchetto non valido: ") + nome));
    const QString momento = adesso.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    bool lTemporaneo = false; // the temporary file is this run's
    qint32 id = 0;
    try {
        creaCartella(m_cartelle.cDatiVersoSDI);
        // The work folder of the run must be there, and is left empty.
        creaCartella(m_cartelle.cZipInvio);
        const QDir staging(m_cartelle.cZipInvio);
        for (const QString &f : staging.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(staging.filePath(f));

        tg::Transazione t(m_azienda);
        tg::Connessione &c = *m_azienda;

        // A file of that name, or its temporary one, belongs to another
        // package: it is never touched. Looked at under the lock, which
        // another PC making a package holds until its file has its row.
        for (const QString &f : {fileZip, temporaneo})
            if (QFileInfo::exists(f) || QFileInfo(f).isSymLink())
                fallita(QStringLiteral("il file %1 esiste già").arg(f));

        // One reading of the ready e-invoices, and of their customers, serves
        // the content page, the journal and the archive.
        const std::vector<Candidato> candidati = LeggiCandidati(c);
        // Every page the package changes stays in memory until the commit.
        const tg::CacheScritture cache(m_azienda, qint64(candidati.size()));
        std::vector<Presenza> presenti;
        presenti.reserve(candidati.size());
        QHash<qint64, Cliente> clienti; // by customer code: a package holds many invoices of few customers
        for (const Candidato &r : candidati) {
            // Checked again here: a file may have changed since the question.
            const Presenza presenza = PresenzaDi(m_cartelle.cFatturePA, r);
            presenti.push_back(presenza);
            if (presenza == Presenza::Pronta && !clienti.contains(r.nCodRubrica))
                clienti.insert(r.nCodRubrica, LeggiCliente(c, r.nCodRubrica));
        }
        const QString info = Contenuto(candidati, presenti, nome, lTest, true, adesso.date(), m_cartelle.cFatturePA,
                                       [&](qint64 n) { return clienti.value(n).cNominativo; });

        c.Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, ZipDaInviare, Inviato, "
                                "FlagTest, Info) VALUES (?, ?, 1, 1, 0, ?, ?)"),
                 {nome, momento, lTest, info});
        id = qint32(c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());

        const QString nomeZip = nome.toUpper();
        QStringList file;
        file.reserve(qsizetype(candidati.size()));
        {
            // Nothing else is prepared on the connection while these are open.
            tg::Scrittura dettaglio(c, QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, "
                                                      "DataOraXml, NomeFileXml, XMLDataFattura, XMLNumeroFattura, "
                                                      "XMLNominativo, XMLPartitaIva, XMLCodiceFiscale) "
                                                      "VALUES (?, ?, ?, NULLIF(?, ''), ?, ?, ?, ?)"));
            tg::Scrittura segna(
                c, QStringLiteral("UPDATE FattureElettroniche SET Zippato = 1, NomeFileZip = ? WHERE ID = ?"));
            for (size_t i = 0; i < candidati.size(); ++i) {
                if (presenti[i] == Presenza::Pronta) {
                    const Candidato &r = candidati[i];
                    const QString nomeFile = r.FilePacchetto();
                    const Cliente &k = *clienti.constFind(r.nCodRubrica);
                    dettaglio << id << momento << nomeFile << r.cData << (QString::number(r.nNumero) + r.cCoda).left(20)
                              << (k.nRubrica ? k.cNominativo.left(120) : QString()) << k.cPartitaIva
                              << k.cCodiceFiscale;
                    dettaglio.Esegui();
                    segna << nomeZip << r.nId;
                    segna.Esegui();
                    file << nomeFile;
                }
                if (attesa)
                    attesa();
            }
        }

        const qint64 conteggio = file.size();
        if (conteggio == 0)
            fallita(QStringLiteral("nessun documento pronto per il pacchetto"));
        lTemporaneo = true;
        ScriviArchivio(temporaneo, m_cartelle.cFatturePA, file, attesa);
        // The package counts only when it holds every file recorded.
        if (!QFileInfo::exists(temporaneo) || tqSistema::ContaFileZip(temporaneo) != conteggio)
            fallita(QStringLiteral("il file %1 non contiene tutti i documenti del pacchetto").arg(temporaneo));
        if (attesa)
            attesa();
        t.commit();
    } catch (const std::exception &e) {
        if (lTemporaneo)
            QFile::remove(temporaneo);
        throw Errore(58, TestoErroreCreazione(CauseErrori::Eccezione(e)));
    } catch (...) {
        if (lTemporaneo)
            QFile::remove(temporaneo);
        throw Errore(58, TestoErroreCreazione(QStringLiteral("errore imprevisto del programma")));
    }

    // The journal holds the package: its file takes its name. Another PC's
    // RipristinaInterrotti may have done it meanwhile.
    if (attesa)
        attesa();
    const int errore = FileCondivisi::RinominaSenzaSostituire(temporaneo, fileZip);
    if (errore != 0 && !(errore == ENOENT && QFileInfo(fileZip).isFile())) {
        // Not in place: the package is taken back, its e-invoices ready again.
        // Should that fail too, the next RipristinaInterrotti completes it.
        try {
            tg::Transazione t(m_azienda);
            AnnullaPacchetto(id);
            t.commit();
            QFile::remove(temporaneo);
        } catch (const std::exception &) {
        }
        throw Errore(58, TestoErroreCreazione(QStringLiteral("il pacchetto non può prendere il nome %1: %2")
                                                  .arg(fileZip, CauseErrori::Sistema(errore))));
    }
    FileCondivisi::Sincronizza(m_cartelle.cDatiVersoSDI);
    if (attesa)
        attesa();
    cNomePacchetto = nome;
    return id;
}

ArchivioPacchettiInvio::Ripristino ArchivioPacchettiInvio::RipristinaInterrotti()
{
    Ripristino r;
    const QString cartella = m_cartelle.cDatiVersoSDI;
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return r;
    struct Annullato
    {
        qint32 nId;
        QString cFile;
    };
    std::vector<Annullato> annullati;
    {
        tg::Transazione t(m_azienda);
        tg::Connessione &c = *m_azienda;
        // The journal's packages by name, in upper case as their files: Id and details.
        QHash<QString, std::pair<qint32, qint64>> diario;
        {
            tg::Cursore q(c, QStringLiteral("SELECT d.ID, upper(trim(IFNULL(d.NomeFileZip, ''))), "
                                            "(SELECT COUNT(*) FROM DiarioFlussiSDIDettagli AS x "
                                            "WHERE x.IDDiarioFlussoSDI = d.ID) FROM DiarioFlussiSDI AS d"));
            while (q.Avanti())
                diario.insert(q.Testo(1), {qint32(q.Intero(0)), q.Intero(2)});
        }
        const QFileInfoList voci =
            QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &voce : voci) {
            if (!voce.isFile())
                continue;
            const QString f = voce.fileName();
            const QRegularExpressionMatch temporaneo = NomeTemporaneoFile().match(f);
            if (temporaneo.hasMatch()) {
                const QString pacchetto = temporaneo.captured(1);
                const auto riga = diario.constFind(pacchetto.toUpper());
                if (riga == diario.constEnd() || !NomeSemplice(pacchetto) || QFileInfo::exists(cartella + pacchetto) ||
                    QFileInfo(cartella + pacchetto).isSymLink()) {
                    // Rolled back, or completed already: the copy goes.
                    if (QFile::remove(cartella + f))
                        r.rimossi << f;
                } else if (VociArchivio(cartella + f) == riga->second && riga->second > 0 &&
                           FileCondivisi::RinominaSenzaSostituire(cartella + f, cartella + pacchetto) == 0) {
                    r.completati << pacchetto;
                } else {
                    // Not what its journal says: the package is taken back.
                    AnnullaPacchetto(riga->first);
                    annullati.push_back({riga->first, f});
                }
            } else if (NomeTemporaneoArchivio().match(f).hasMatch()) {
                if (QFile::remove(cartella + f))
                    r.rimossi << f;
            } else if (NomePacchettoFile().match(f).hasMatch() && !diario.contains(f.toUpper())) {
                // Only the file of a deletion killed half way goes; what the user brought is put aside.
                if (!ScrittureInCorso::Segnato(cartella + f))
                    r.estranei.push_back(ScrittureInCorso::Sposta(cartella + f));
                else if (QFile::remove(cartella + f))
                    r.rimossi << f;
            }
        }
        ScrittureInCorso::TogliSegni(cartella);
        t.commit();
    }
    // The rows are gone: now their files.
    for (const Annullato &a : annullati)
        if (QFile::remove(cartella + a.cFile))
            r.rimossi << a.cFile;
    if (!r.completati.isEmpty() || !r.rimossi.isEmpty() || !r.estranei.empty())
        FileCondivisi::Sincronizza(cartella);
    return r;
}

QString ArchivioPacchettiInvio::RifiutoEliminazione(qint32 nId) const
{
    tg::Cursore q(*m_azienda,
                  QStringLiteral("SELECT IFNULL(TipoFlusso, 0), IFNULL(Inviato, 0), IFNULL(FlagTest, 0) "
                                 "FROM DiarioFlussiSDI WHERE ID = ?"),
                  {nId});
    if (!q.Avanti())
        return QString();
    if (q.Intero(0) != 1)
        return RifiutoRicevuto;
    if (q.Intero(1) != 0 && q.Intero(2) == 0)
        return RifiutoInviato;
    return QString();
}

QString ArchivioPacchettiInvio::NomePacchetto(qint32 nId) const
{
    return m_azienda->Valore(QStringLiteral("SELECT IFNULL(NomeFileZip, '') FROM DiarioFlussiSDI WHERE ID = ?"), {nId})
        .toString()
        .trimmed();
}

void ArchivioPacchettiInvio::EliminaPacchettoInvio(qint32 nId)
{
    if (const QString rifiuto = RifiutoEliminazione(nId); !rifiuto.isEmpty())
        throw Errore(5, rifiuto);
    const QString nome = NomePacchetto(nId);
    const QString file = m_cartelle.cDatiVersoSDI + nome;
    const bool presente = FilePresente(m_cartelle.cDatiVersoSDI, nome);
    {
        tg::Transazione t(m_azienda);
        // Recorded before its rows let it go, for RipristinaInterrotti to
        // finish a deletion killed after its commit.
        if (presente)
            ScrittureInCorso::Segna(file, ScrittureInCorso::ImprontaFile(file),
                                    ScrittureInCorso::Operazione::Rimozione);
        try {
            AnnullaPacchetto(nId);
            t.commit();
        } catch (...) {
            if (presente)
                ScrittureInCorso::Annulla(file);
            throw;
        }
    }
    // The file goes once nothing refers to it any more.
    if (presente)
        ScrittureInCorso::Rimuovi(file);
}

void ArchivioPacchettiInvio::AnnullaPacchetto(qint32 nId)
{
    tg::Connessione &c = *m_azienda;
    QStringList file;
    {
        tg::Cursore q(c,
                      QStringLiteral("SELECT IFNULL(NomeFileXml, '') FROM DiarioFlussiSDIDettagli "
                                     "WHERE IDDiarioFlussoSDI = ?"),
                      {nId});
        while (q.Avanti())
            file << q.Testo(0).replace(QStringLiteral(".p7m"), QString()).trimmed();
    }
    // The e-invoices become ready for a new package (DaInviare is left as it is).
    for (const QString &f : file)
        c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET Zippato = 0, NomeFileZip = '' "
                                "WHERE trim(IFNULL(NomeFile, '')) = ?"),
                 {f});
    c.Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDIDettagli WHERE IDDiarioFlussoSDI = ?"), {nId});
    c.Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDI WHERE ID = ?"), {nId});
}

QString ArchivioPacchettiInvio::InfoPacchetto(qint32 nId) const
{
    return m_azienda->Valore(QStringLiteral("SELECT IFNULL(Info, '') FROM DiarioFlussiSDI WHERE ID = ?"), {nId})
        .toString();
}

bool ArchivioPacchettiInvio::PacchettoDiProva(qint32 nId) const
{
    return m_azienda->Valore(QStringLiteral("SELECT IFNULL(FlagTest, 0) FROM DiarioFlussiSDI WHERE ID = ?"), {nId})
               .toLongLong() != 0;
}

QString ArchivioPacchettiInvio::CodiceFiscaleAzienda() const
{
    return m_azienda
        ->Valore(QStringLiteral("SELECT IFNULL(CodiceFiscale, '') FROM DatiFatturaElettronica ORDER BY ID LIMIT 1"))
        .toString()
        .trimmed();
}

void ArchivioPacchettiInvio::SegnaPacchettoInviato(qint32 nId)
{
    tg::Transazione t(m_azienda);
    m_azienda->Esegui(QStringLiteral("UPDATE DiarioFlussiSDI SET Inviato = 1 WHERE ID = ?"), {nId});
    t.commit();
}

std::vector<ArchivioPacchettiInvio::InAttesa> ArchivioPacchettiInvio::PacchettiInAttesa() const
{
    std::vector<InAttesa> righe;
    tg::Cursore q(*m_azienda, QStringLiteral("SELECT ID, IFNULL(NomeFileZip, '') FROM DiarioFlussiSDI "
                                             "WHERE IFNULL(ZipDaInviare, 0) AND NOT IFNULL(Inviato, 0) ORDER BY ID"));
    while (q.Avanti()) {
        const QString nome = q.Testo(1).trimmed().toUpper();
        if (FilePresente(m_cartelle.cDatiVersoSDI, nome))
            righe.push_back({qint32(q.Intero(0)), nome});
    }
    return righe;
}
