/*
 * Turns old company archives into company databases, folder by folder. ConvertiArchiviPrecedenti
 * walks the folders, asks ArchivioDaConvertire which ones qualify and hands those to
 * ConvertiCartella, which reads the old tables, builds a database under a temporary name and lets
 * ConvertiDatabase fill it inside one transaction. There the rows are copied first, masters before
 * details, and the resets and defaults run afterwards on the copied rows. Failures travel upwards
 * as exceptions until the folder loop turns them into notices and goes on. The function that reads
 * the old file is replaceable state, held by lettura().
 */
#include "exchange/ConversioneDolvenstra.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "companies/mCataloghi.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "exchange/TabellaJet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

namespace tg = tqGestioneTabelle;

namespace ConversioneDolvenstra {

namespace {

const QString Origine = QStringLiteral("ConvertiArchiviPrecedenti");
const QString CrLf = QStringLiteral("\r\n");
// The name the new database is built under, beside the old one.
const QString NomeTemporaneo = QStringLiteral("__ConversioneDolvenstra");

LetturaArchivio &lettura()
{
    static LetturaArchivio l;
    return l;
}

// Tables of the old program that this one does not carry over.
const QStringList TabelleScartate = {QStringLiteral("BancheAppoggio"), QStringLiteral("Interventi"),
                                     QStringLiteral("Pratiche"), QStringLiteral("NoteCredito")};

// Columns of the old tables that this program does not carry over.
const QHash<QString, QStringList> &ColonneScartate()
{
    // The keys are lower case because CopiaTabella looks a table up by nome.toLower(); a key with
    // a capital would not match. Built once, on the first call.
    static const QHash<QString, QStringList> c = [] {
        QHash<QString, QStringList> h;
        h.insert(QStringLiteral("datistudio"),
                 {QStringLiteral("PercentualeIva"), QStringLiteral("RitenutaAcconto"),
                  QStringLiteral("CassaPrevidenza"), QStringLiteral("ContributoPrevidenziale"),
                  QStringLiteral("DescrizioneDocumento"), QStringLiteral("CodSiglaIvaPrestazioni"),
                  QStringLiteral("CodSiglaIvaAltriAddebiti"), QStringLiteral("Parametro")});
        h.insert(QStringLiteral("abbonamenti"),
                 {QStringLiteral("ScontoFinoA"), QStringLiteral("ScontoImporto"), QStringLiteral("ScontoDescrizione")});
        QStringList importi;
        // The month is padded to two digits: 3 gives "Importo03", 12 gives "Importo12".
        for (int m = 1; m <= 12; ++m)
            importi << QStringLiteral("Importo%1").arg(m, 2, 10, QLatin1Char('0'));
        h.insert(QStringLiteral("programmi"), importi);
        h.insert(QStringLiteral("rubrica"), {QStringLiteral("CodBancaAppoggio"), QStringLiteral("TmpPI")});
        return h;
    }();
    return c;
}

// Old columns whose values move to a column of another name: the two
// contribution amounts of invoices and pro-forma invoices.
QString ColonnaNuova(const QString &tabella, const QString &colonna)
{
    const QString t = tabella.toLower();
    if (t != QLatin1String("fattureemesse") && t != QLatin1String("fattureproforma"))
        return colonna;
    if (colonna.compare(QLatin1String("ContributoPrevidenziale"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Cassa1");
    if (colonna.compare(QLatin1String("CassaPrevidenza"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Cassa2");
    return colonna;
}

// Quotes a name for use in SQL, where it cannot be bound as a parameter. Inner quotes are doubled,
// so a"b becomes "a""b".
QString Identificatore(const QString &nome)
{
    QString n = nome;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The relations of the new database: detail table -> its master tables (lower case).
QMultiHash<QString, QString> Relazioni(tg::Connessione &db)
{
    QMultiHash<QString, QString> r;
    if (!db.EsisteTabella(QLatin1String(mStruttureMDB::TabellaMetadatiRelazioni)))
        return r;
    sqlite3_stmt *st = db.Prepara(QStringLiteral("SELECT TabellaPrincipale, TabellaDettaglio FROM %1")
                                      .arg(QLatin1String(mStruttureMDB::TabellaMetadatiRelazioni)));
    while (db.Passo(st) == SQLITE_ROW) {
        const auto testo = [st](int c) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))).toLower();
        };
        r.insert(testo(1), testo(0));
    }
    sqlite3_reset(st);
    return r;
}

// The old tables that the new database holds, masters before their details.
QList<std::pair<QString, const TabellaOrigine *>> InOrdine(tg::Connessione &db, const Tabelle &tabelle)
{
    // Two phases: the tables worth copying are gathered, then drawn out one by one once their
    // masters are placed. If Incassi hangs on FattureEmesse and that on Rubrica, the list Incassi,
    // FattureEmesse, Rubrica comes out as Rubrica, FattureEmesse, Incassi.
    QList<std::pair<QString, const TabellaOrigine *>> daCopiare;
    QSet<QString> nomi;
    for (const auto &[nome, tabella] : tabelle) {
        if (!tabella || TabelleScartate.contains(nome, Qt::CaseInsensitive) || mStruttureMDB::TabellaDiServizio(nome) ||
            nomi.contains(nome.toLower()))
            continue;
        const std::shared_ptr<const tg::InfoTabella> info = db.Tabella(QStringLiteral("main"), nome);
        if (!info)
            continue; // a table this program does not have
        daCopiare.append({info->nome, tabella.get()});
        nomi.insert(nome.toLower());
    }
    const QMultiHash<QString, QString> principali = Relazioni(db);
    QList<std::pair<QString, const TabellaOrigine *>> ordinate;
    QSet<QString> fatte;
    while (!daCopiare.isEmpty()) {
        qsizetype scelta = 0; // a cycle (none expected) keeps the given order
        for (qsizetype i = 0; i < daCopiare.size(); ++i) {
            const QString n = daCopiare.at(i).first.toLower();
            bool pronta = true;
            // Holds a table back for a master still waiting in the list. A table referring to
            // itself and a master that is not being copied do not count, or the table would never
            // become ready.
            for (const QString &p : principali.values(n))
                if (p != n && nomi.contains(p) && !fatte.contains(p))
                    pronta = false;
            if (pronta) {
                scelta = i;
                break;
            }
        }
        // Marked before takeAt, which removes the entry and shifts the positions after it. Each
        // turn takes one table out, so the loop ends even with a cycle.
        fatte.insert(daCopiare.at(scelta).first.toLower());
        ordinate.append(daCopiare.takeAt(scelta));
    }
    return ordinate;
}

// Copies the rows of an old table by column name; returns the rows the
// database refused (a detail row whose master is missing, a repeated code).
int CopiaTabella(tg::Connessione &db, const QString &nome, const TabellaOrigine &vecchia)
{
    // Not null, as InOrdine passes on names the database has just resolved. The pointers in
    // colonne point into this object, so info must stay alive until the last row.
    const std::shared_ptr<const tg::InfoTabella> info = db.Tabella(QStringLiteral("main"), nome);
    const QStringList scartate = ColonneScartate().value(nome.toLower());
    QList<std::pair<int, const tg::ColonnaTabella *>> colonne;
    // Target positions already taken. If an old invoice table had both Cassa1 and
    // ContributoPrevidenziale, the two would lead to the same column; the first one met keeps it,
    // so that the INSERT names it once.
    QSet<int> prese;
    const QList<TabellaOrigine::Colonna> &origine = vecchia.Colonne();
    for (int i = 0; i < origine.size(); ++i) {
        if (scartate.contains(origine.at(i).nome, Qt::CaseInsensitive))
            continue;
        const int j = info->Indice(ColonnaNuova(nome, origine.at(i).nome));
        if (j < 0 || prese.contains(j))
            continue;
        prese.insert(j);
        colonne.append({i, &info->colonne.at(size_t(j))});
    }
    if (colonne.isEmpty() || vecchia.NumeroRighe() == 0)
        return 0;
    QStringList nomi, segni;
    // nomi, segni and the values of each row follow the order of colonne, which ties the k-th
    // question mark to the k-th column.
    for (const auto &c : colonne) {
        nomi << Identificatore(c.second->nome);
        segni << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Identificatore(info->nome), nomi.join(QLatin1Char(',')), segni.join(QLatin1Char(',')));
    int rifiutate = 0;
    QVariantList valori;
    for (int r = 0; r < vecchia.NumeroRighe(); ++r) {
        valori.clear();
        for (const auto &[i, c] : colonne) {
            QVariant v = vecchia.Valore(r, i);
            // A required column would refuse a null, so it takes the column's default; an optional
            // column keeps the null.
            if ((v.isNull() || !v.isValid()) && c->richiesto)
                v = c->predefinito;
            valori << tg::ConversioneValori::PerColonna(v, c->tipo, c->dimensione, c->nome);
        }
        try {
            db.Esegui(sql, valori);
        } catch (const Errore &e) {
            // The refusal of a single row is counted and passed over. Any other error leaves this
            // function and, through ConvertiCartella, gives up the folder's conversion.
            if (e.Numero() != tg::ErroriDati::RigaRifiutata)
                throw;
            ++rifiutate;
        }
    }
    return rifiutate;
}

// The settings this program adds, on the first row of DatiStudio.
void ImpostazioniStudio(tg::Connessione &db)
{
    // The subquery picks the row with the lowest rowid. On an empty table it yields NULL, the
    // condition matches nothing and no row is changed or added.
    db.Esegui(
        QStringLiteral("UPDATE DatiStudio SET TipoRA = '', TipoAR = '', CausalePagamentoAR = '', TipoCassa1 = '', "
                       "CodSiglaIvaCassa1 = '', TipoCassa2 = '', CodSiglaIvaCassa2 = '', AlqRA = 0, AlqAR = 0, "
                       "AlqCassa1 = 0, AlqCassa2 = 0, AssoggettamentoRA1 = 0, AssoggettamentoRA2 = 0, "
                       "DescrizioneDocumento = ?, DescrizioneDocumentoNC = ?, DescrizioneDocumentoPF = ? "
                       "WHERE rowid = (SELECT min(rowid) FROM DatiStudio)"),
        {QStringLiteral("Fattura"), QStringLiteral("Nota di Credito"), QStringLiteral("Fattura Pro-forma")});
}

// The old VAT codes get nature 0; the default codes missing are added.
void SigleIvaPredefinite(tg::Connessione &db)
{
    struct Sigla
    {
        const char *codice;
        const char *descrizione;
        int aliquota;
        int natura;
    };
    static const Sigla sigle[] = {
        {.codice = "22", .descrizione = "Aliquota al 22%", .aliquota = 22, .natura = 0},
        {.codice = "10", .descrizione = "Aliquota al 10%", .aliquota = 10, .natura = 0},
        {.codice = "4", .descrizione = "Aliquota al 4%", .aliquota = 4, .natura = 0},
        {.codice = "FCI", .descrizione = "Fuori Campo Iva", .aliquota = 0, .natura = 2},
        {.codice = "ES", .descrizione = "Importo esente", .aliquota = 0, .natura = 4},
    };
    // Has to come before the inserts below: run afterwards, it would overwrite nature 2 of FCI and
    // 4 of ES.
    db.Esegui(QStringLiteral("UPDATE SigleIva SET Natura = 0"));
    for (const Sigla &s : sigle) {
        const QString codice = QString::fromLatin1(s.codice);
        // Ignores surrounding spaces and letter case, so a stored " fci" counts as FCI and the
        // code is not added twice. A NULL code is read as empty text and matches none of these.
        if (db.Valore(QStringLiteral("SELECT count(*) FROM SigleIva WHERE trim(COALESCE(Codice, '')) = ? "
                                     "COLLATE NOCASE"),
                      {codice})
                .toLongLong() > 0)
            continue;
        QString letto = codice;
        const QString allineato = tqGestioneStringhe::AllineaCodice(letto, 5);
        db.Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, SiglaContabilita, Natura) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {allineato, QString::fromUtf8(s.descrizione), Currency::daUnita(s.aliquota).comeVariant(), codice,
                   s.natura});
    }
}

// The resets of what the old program kept another way.
void Azzeramenti(tg::Connessione &db)
{
    // The updates without a WHERE reach every row present, so they must follow the copy: run
    // earlier, they would miss the rows copied later.
    db.Esegui(QStringLiteral("UPDATE Abbonamenti SET ModalitaFatturazione = 0"));
    db.Esegui(QStringLiteral("UPDATE CatalogoAllegati SET IDPratica = 0, IDFatturaElettronica = 0, Compressione = '', "
                             "Formato = '', Descrizione = ''"));
    db.Esegui(QStringLiteral("UPDATE FattureEmesse SET ImponibileCassa1 = 0, ImponibileCassa2 = 0, SegnoMovimento = 1, "
                             "Sezionale = 0, ImportoScontoCassa = 0"));
    db.Esegui(QStringLiteral("UPDATE FattureProForma SET Sezionale = 0, ImportoScontoCassa = 0"));
    db.Esegui(QStringLiteral("UPDATE Rubrica SET IdPaese = '', IPA = ''"));
    // Services without a VAT code get the 22 % code, other charges "N2100".
    QString codice22 = QStringLiteral("22");
    const QString iva22 = tqGestioneStringhe::AllineaCodice(codice22, 5);
    QString codiceN2100 = QStringLiteral("N2100");
    const QString n2100 = tqGestioneStringhe::AllineaCodice(codiceN2100, 5);
    // COALESCE lets NULL and empty text count alike as a missing code. Rows that already carry a
    // code keep it.
    db.Esegui(QStringLiteral(
                  "UPDATE Programmi SET CodSiglaIva = ? WHERE TipoAddebito = 0 AND COALESCE(CodSiglaIva, '') = ''"),
              {iva22});
    db.Esegui(QStringLiteral(
                  "UPDATE Programmi SET CodSiglaIva = ? WHERE TipoAddebito = 1 AND COALESCE(CodSiglaIva, '') = ''"),
              {n2100});
}

void RimuoviDatabase(const QString &file)
{
    // The journal goes with the database: SQLite would take one left behind as belonging to the
    // next database of that name and try to roll it back. isSymLink also catches a link whose
    // target is gone, for which isFile is false.
    for (const QString &f : {file, file + QStringLiteral("-journal")})
        if (QFileInfo(f).isFile() || QFileInfo(f).isSymLink())
            QFile::remove(f);
}

bool applicazioneGrafica()
{
    // Widgets need a QApplication. Under a plain QCoreApplication, or with no application object,
    // the cast gives null and the wait messages are skipped.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// Swaps the reader and returns the former one, so a caller can put it back later. Passing an empty
// function brings back the Jet reader.
LetturaArchivio ImpostaLetturaArchivio(LetturaArchivio nuova)
{
    LetturaArchivio precedente = std::move(lettura());
    lettura() = std::move(nuova);
    return precedente;
}

Tabelle LeggiArchivioJet(const QString &file)
{
    QString motivo;
    const QStringList nomi = TabellaJet::Tabelle(file, &motivo);
    // An empty list alone is no error, as a file may simply hold no tables; an empty list with a
    // reason is a failure.
    if (nomi.isEmpty() && !motivo.isEmpty())
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, motivo, Origine);
    // Every table in one reading, each whole.
    std::vector<std::unique_ptr<TabellaJet>> lette = TabellaJet::Apri(file, nomi, &motivo);
    // A different count means the reading failed. The check also makes the pairing by position
    // below valid: lette[i] belongs to nomi[i].
    if (lette.size() != size_t(nomi.size()))
        throw Errore(CodiciErrore::FormatoNonRiconosciuto, motivo, Origine);
    Tabelle tabelle;
    for (qsizetype i = 0; i < nomi.size(); ++i)
        tabelle.append({nomi.at(i), std::shared_ptr<const TabellaOrigine>(std::move(lette[size_t(i)]))});
    return tabelle;
}

QString ArchivioDaConvertire(const QString &cartella)
{
    const QFileInfo info(cartella);
    if (!info.isDir() || info.isSymLink())
        return QString();
    const QDir d(cartella);
    const QString azienda = mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db");
    QString origine;
    // Goes through the whole listing even after finding the old file, since a company database
    // listed later must still turn the answer into "". Should several spellings of the old name
    // exist, the last regular file listed is returned.
    for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.compare(azienda, Qt::CaseInsensitive) == 0)
            return QString(); // a company of this program: never touched
        if (f.compare(FileOrigine, Qt::CaseInsensitive) == 0) {
            const QFileInfo file(d.filePath(f));
            if (file.isFile() && !file.isSymLink())
                origine = file.absoluteFilePath();
        }
    }
    return origine;
}

Esito ConvertiDatabase(tg::Connessione &db, const Tabelle &tabelle)
{
    Esito esito;
    // A table enters the report when at least one of its rows was refused, for instance "Incassi:
    // 1 riga".
    for (const auto &[nome, tabella] : InOrdine(db, tabelle))
        if (const int n = CopiaTabella(db, nome, *tabella); n > 0)
            esito.righeScartate << QStringLiteral("%1: %2 %3")
                                       .arg(nome)
                                       .arg(n)
                                       .arg(n == 1 ? QStringLiteral("riga") : QStringLiteral("righe"));
    // These three come after the loop because they work on what it copied: ImpostazioniStudio
    // updates an existing DatiStudio row rather than adding one, and SigleIvaPredefinite adds the
    // codes that are not there yet.
    Azzeramenti(db);
    ImpostazioniStudio(db);
    SigleIvaPredefinite(db);
    return esito;
}

Esito ConvertiCartella(const QString &nome)
{
    const QString cartella = tg::Percorso(tg::PercorsoDitte) + nome + QLatin1Char('/');
    const QString origine = ArchivioDaConvertire(cartella);
    if (origine.isEmpty())
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("Nella cartella non c'è un archivio di Dolvenstra da convertire."), Origine);
    // Reads before anything is created, so an unreadable file throws with the folder untouched.
    const Tabelle tabelle = lettura() ? lettura()(origine) : LeggiArchivioJet(origine);

    const QString nuovo = cartella + NomeTemporaneo + QStringLiteral(".db");
    RimuoviDatabase(nuovo); // left by a conversion that did not end
    if (!mStruttureMDB::StrutturaAzienda(nome, NomeTemporaneo, true)) {
        RimuoviDatabase(nuovo);
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Impossibile creare l'archivio dell'azienda."),
                     Origine);
    }
    Esito esito;
    try {
        const std::shared_ptr<tg::Connessione> db = tg::Connessione::Apri(nuovo);
        // The inner handler closes the connection, which discards the open transaction; the outer
        // one can then delete the file, which Windows refuses while it is open.
        try {
            db->IniziaTransazione();
            esito = ConvertiDatabase(*db, tabelle);
            db->ConfermaTransazione();
        } catch (...) {
            db->Chiudi();
            throw;
        }
        // Commit, close, rename, in this order. QFile::rename returns false when the target
        // exists, so a company database that appeared meanwhile makes the conversion fail instead
        // of being replaced.
        db->Chiudi();
        // Only the complete database takes the company's name; never over another.
        if (!QFile::rename(nuovo, cartella + mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db")))
            throw Errore(CodiciErrore::ErroreDatabase,
                         QStringLiteral("Impossibile dare il nome all'archivio convertito dell'azienda."), Origine);
    } catch (...) {
        RimuoviDatabase(nuovo);
        throw;
    }
    // The old files go only now.
    const QDir d(cartella);
    // The dot in the prefix limits the deletion: "DolvenstraX.mdb" would stay. An old file that
    // cannot be deleted does not lead to a second conversion, since ArchivioDaConvertire now finds
    // the company database.
    for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.startsWith(QLatin1String("Dolvenstra."), Qt::CaseInsensitive))
            QFile::remove(d.filePath(f));
    return esito;
}

QList<mCataloghi::Avviso> ConvertiArchiviPrecedenti()
{
    QList<mCataloghi::Avviso> avvisi;
    const QString ditte = tg::Percorso(tg::PercorsoDitte);
    const QStringList nomi =
        QDir(ditte).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList nonConvertite;
    for (const QString &nome : nomi) {
        QCoreApplication::processEvents();
        // Passes over folders such as ".x", "__x" and "0001.bak", the last in any letter case.
        if (nome.startsWith(QLatin1Char('.')) || nome.startsWith(QLatin1String("__")) ||
            nome.right(4).toUpper() == QLatin1String(".BAK"))
            continue;
        if (ArchivioDaConvertire(ditte + nome).isEmpty())
            continue;
        if (applicazioneGrafica())
            frmAttesa::Istanza()->Msg(
                QStringLiteral("Attendere prego, aggiunta azienda ") + nome + QStringLiteral(" in corso..."), false, 2);
        // One folder's failure does not stop the others: it becomes a grave notice, and the name
        // is remembered for the cleanup after the rebuild.
        try {
            const Esito esito = ConvertiCartella(nome);
            if (!esito.righeScartate.isEmpty())
                avvisi.append({.testo = QStringLiteral("Azienda con codice '") + nome +
                                        QStringLiteral("': righe non copiate perché prive della riga a cui si "
                                                       "riferiscono o con un codice ripetuto:") +
                                        CrLf + esito.righeScartate.join(CrLf),
                               .titolo = TitoloAvvisi});
        } catch (const std::exception &e) {
            avvisi.append({.testo = QStringLiteral("Errore nell'apertura dell'azienda con codice '") + nome +
                                    QStringLiteral("'; l'azienda non verrà aggiunto al catalogo!") + CrLf +
                                    CauseErrori::Eccezione(e),
                           .grave = true});
            nonConvertite << nome;
        }
    }

    // The catalogue from every company folder, converted or not.
    avvisi += mCataloghi::RicostruisciElencoAziende();
    // The rebuild gives a folder without a company database an empty one: a
    // folder whose conversion failed keeps only its old file, so that a later
    // run converts it.
    for (const QString &nome : std::as_const(nonConvertite))
        for (const QString &n : {nome, nome.toUpper()}) {
            // Looks under the folder's own name and its upper-case form. While a company database
            // stands there, ArchivioDaConvertire answers "" and the folder would not be tried
            // again. The old file must still be present, so a folder without it loses nothing
            // here.
            const QString cartella = ditte + n + QLatin1Char('/');
            const QString azienda = cartella + mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db");
            if (QFileInfo(azienda).isFile() && QFileInfo::exists(cartella + FileOrigine))
                RimuoviDatabase(azienda);
        }
    return avvisi;
}

} // namespace ConversioneDolvenstra
