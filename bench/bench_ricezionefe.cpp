// What taking the received packages into a company costs: CaricaPacchetti
// over 200 packages of 10 received invoices each, into a company whose
// transmission journal already holds 20,000 files, against a floor measured
// in the same run: libzip extracting the same 200 packages (into a folder
// beside the one the load unpacks into), plus the same
// journal rows (200 packages, 2,000 files) written by prepared inserts in
// one transaction. The goal is a ratio of at most 3. BM_Rapporto runs both
// in turns; the state is put back between turns, outside the times.
#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/Percorsi.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "sdi/FlussiRicevutiFE.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <memory>

namespace tg = tqGestioneTabelle;

namespace {

// The p of a package runs from 1 to this number and is padded to three digits in its name, so
// names keep one length up to 999.
constexpr int Pacchetti = 200;
constexpr int FilePerPacchetto = 10;
// Counts the detail rows, not the packages: the constructor divides it by 10, giving 2,000 old
// packages of 10 files each, so keep it a multiple of 10.
constexpr int RigheDiario = 20000;
// The one tax code shared by the package names, the MultiDiarioFlussiSDI rows, the customer in
// each invoice and the parameters of Carica; these have to agree, so change it only here.
const QString Cf = QStringLiteral("01234567897");

// Package 7 gives "01234567897.007.2026090.1015.001.zip". The file on disk and its
// MultiDiarioFlussiSDI row both take their name from here, which is what ties them together.
QString NomePacchetto(int p)
{
    return QStringLiteral("%1.%2.2026090.1015.001.zip").arg(Cf).arg(p, 3, 10, QLatin1Char('0'));
}

// Package 7, file 3 gives "IT10000000007_00003.xml". The package number is part of the name, so
// the 2,000 names are all different and Pavimento can extract them into a single folder without
// overwriting.
QString NomeFile(int p, int f)
{
    return QStringLiteral("IT%1_%2.xml")
        .arg(10000000000LL + p, 11, 10, QLatin1Char('0'))
        .arg(f, 5, 10, QLatin1Char('0'));
}

// Builds one invoice of eight equal lines. The supplier's number is 10000000000 + p, the same as
// in NomeFile, and f is the invoice number, so the pair of supplier and number never repeats
// across the packages.
QByteArray Fattura(int p, int f)
{
    QByteArray linee;
    for (int i = 1; i <= 8; ++i)
        linee += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(i) +
                 "</NumeroLinea><Descrizione>Materiale di consumo, fornitura del mese</Descrizione>"
                 "<Quantita>1.00</Quantita><PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>100.00</PrezzoTotale>"
                 "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n";
    const QByteArray piva = QByteArray::number(10000000000LL + p);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n<FatturaElettronicaHeader>"
           "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>" +
           piva +
           "</IdCodice></IdTrasmittente><ProgressivoInvio>00001</ProgressivoInvio><FormatoTrasmissione>FPR12"
           "</FormatoTrasmissione><CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione>"
           "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" +
           piva + "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Fornitore " + QByteArray::number(p) +
           " S.r.l.</Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici></"
           "CedentePrestatore>"
           "<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" +
           Cf.toLatin1() +
           "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Studio Dolvenstra Srl</Denominazione></Anagrafica>"
           "</DatiAnagrafici></CessionarioCommittente></FatturaElettronicaHeader>\n<FatturaElettronicaBody>"
           "<DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa>"
           "<Data>2026-03-20</Data><Numero>" +
           QByteArray::number(f) + "</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>\n" + linee +
           "</DatiBeniServizi></FatturaElettronicaBody>\n</p:FatturaElettronica>\n";
}

// The state shared by the turns. The constructor builds everything once; after that Azzera has to
// run before each Carica and each Pavimento, because both expect the packages in tempFE and both
// add rows to the same journal.
struct Banco
{
    // Declared first and so destroyed last: fe and catalogo, whose databases lie in this company's
    // folder, give up their references before it goes.
    std::unique_ptr<AziendaInMemoria> azienda;
    QString cartella, pacchetti, tempFE, datiDaSDI, fatturePA, fattureFE;
    std::shared_ptr<tg::Connessione> fe, catalogo;
    // The highest IDs once the old journal is written. Azzera deletes whatever lies above them, so
    // old rows stay and the rows of a turn go.
    qint64 ultimoDiario = 0, ultimoDettaglio = 0;
    // Set only by the last statement of the constructor. A zip that can't be created or closed
    // returns early and leaves it false, which BM_Rapporto checks before measuring.
    bool pronto = false;

    Banco()
    {
        azienda = std::make_unique<AziendaInMemoria>(QStringLiteral("bench-ricezione"), QStringLiteral("0001"),
                                                     [](const QString &) {});
        cartella = azienda->dir->path() + QLatin1Char('/');
        pacchetti = cartella + QStringLiteral("pacchetti/");
        tempFE = cartella + QStringLiteral("FE/TempFE/");
        datiDaSDI = cartella + QStringLiteral("DIT/0001/DatiDaSDI/");
        fatturePA = cartella + QStringLiteral("DIT/0001/FatturePA/");
        fattureFE = cartella + QStringLiteral("DIT/0001/FattureFE/");
        for (const QString &c : {pacchetti, tempFE, datiDaSDI, fatturePA, fattureFE})
            QDir().mkpath(c);

        // GestioneFE with the 200 packages of the company, and a catalogue that delegates it.
        tg::Percorso(tg::PercorsoFE, cartella + QStringLiteral("FE/"));
        // Takes no path, so the FE folder has to be set on the line before. The folder itself
        // already exists, since mkpath made it as the parent of TempFE.
        mStruttureMDB::StrutturaGestioneFE();
        fe = tg::Connessione::Apri(cartella + QStringLiteral("FE/GestioneFE.db"));
        catalogo = tg::Connessione::Apri(cartella + QStringLiteral("catalogo.db"), true);
        catalogo->Esegui(QStringLiteral("CREATE TABLE ElencoAziende (Codice TEXT, Delega INTEGER)"));
        catalogo->Esegui(QStringLiteral("INSERT INTO ElencoAziende VALUES ('0001', 1)"));
        {
            // One transaction for the 200 rows, as SQLite would otherwise commit each insert by
            // itself. The enclosing block ends it before the zips are written.
            tg::Transazione t(fe);
            for (int p = 1; p <= Pacchetti; ++p)
                fe->Esegui(QStringLiteral("INSERT INTO MultiDiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, "
                                          "IdentificativoFiscaleAzienda, NumeroRegistrazioneProgramma, "
                                          "CodiceProgramma, Inviato, Info) VALUES (?, '2026-04-01 08:00:00', 2, ?, "
                                          "'CASELLA01', 'Velmorasti', 0, '')"),
                           {NomePacchetto(p), Cf});
            t.commit();
        }
        // The packages are built once in a folder of their own and are the master copies: Azzera
        // copies them to tempFE for each turn, so compressing them is never part of a measure.
        for (int p = 1; p <= Pacchetti; ++p) {
            zip_t *z = zip_open(QFile::encodeName(pacchetti + NomePacchetto(p)).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                                nullptr);
            if (!z)
                return;
            for (int f = 1; f <= FilePerPacchetto; ++f) {
                const QByteArray dati = Fattura(p, f);
                // libzip reads a source buffer only in zip_close, when dati is long gone, so it
                // needs a copy that outlives this loop. The last argument 1 of zip_source_buffer
                // hands the copy to libzip, which releases it with free(); it therefore has to
                // come from malloc, not new.
                char *copia = static_cast<char *>(malloc(size_t(dati.size())));
                memcpy(copia, dati.constData(), size_t(dati.size()));
                zip_file_add(z, NomeFile(p, f).toUtf8().constData(),
                             zip_source_buffer(z, copia, zip_uint64_t(dati.size()), 1), 0);
            }
            // The entries are compressed and written here, not in zip_file_add, so this is where a
            // full disk or a bad source shows up.
            if (zip_close(z) != 0)
                return;
        }

        // The journal of years of traffic.
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        for (int p = 0; p < RigheDiario / 10; ++p) {
            c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, ZipDaInviare, "
                                     "Inviato, FlagTest, Info) VALUES (?, '2024-01-01 08:00:00', 2, 0, 0, 0, '')"),
                      {QStringLiteral("VECCHIO%1.zip").arg(p)});
            // Read before the detail rows are inserted, because each of those changes
            // last_insert_rowid.
            const qint64 id = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
            // Package 12, file 3 gives "IT09000000012_3.xml". The names of NomeFile start with
            // "IT1", so an old file never has the name of one being loaded.
            for (int f = 0; f < 10; ++f)
                c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, DataOraXml, "
                                         "NomeFileXml, XMLTipoFE, XMLNominativo) VALUES (?, '2024-01-01 08:00:00', ?, "
                                         "2, 'Fornitore storico')"),
                          {id, QStringLiteral("IT09%1_%2.xml").arg(p, 9, 10, QLatin1Char('0')).arg(f)});
        }
        t.commit();
        ultimoDiario = c->Valore(QStringLiteral("SELECT MAX(ID) FROM DiarioFlussiSDI")).toLongLong();
        ultimoDettaglio = c->Valore(QStringLiteral("SELECT MAX(ID) FROM DiarioFlussiSDIDettagli")).toLongLong();
        pronto = true;
    }

    // The packages back in the work folder, not taken; the journal as it was.
    void Azzera() const
    {
        for (int p = 1; p <= Pacchetti; ++p) {
            // QFile::copy doesn't overwrite, so a package left from the previous turn has to go
            // first. On the first turn there is nothing to remove and the failure is harmless.
            QFile::remove(tempFE + NomePacchetto(p));
            QFile::copy(pacchetti + NomePacchetto(p), tempFE + NomePacchetto(p));
        }
        fe->Esegui(QStringLiteral("UPDATE MultiDiarioFlussiSDI SET Inviato = 0"));
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        // Details go before the packages they point to through IDDiarioFlussoSDI. If ultimoDiario
        // is 2000, the 200 packages of a turn have IDs above 2000, whether Carica or Pavimento
        // wrote them.
        c->Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDIDettagli WHERE ID > ?"), {ultimoDettaglio});
        c->Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDI WHERE ID > ?"), {ultimoDiario});
        t.commit();
        for (const QString &d : {datiDaSDI, fattureFE}) {
            // Removes the folder itself along with its files, hence the mkpath that follows.
            QDir(d).removeRecursively();
            QDir().mkpath(d);
        }
    }

    // True only if the load reports success and exactly 200 packages and 2,000 invoices. Without
    // the counts, a load that skipped some packages would pass as a fast one.
    bool Carica() const
    {
        FlussiRicevutiFE::Caricamento p;
        p.azienda = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        p.fe = fe;
        p.catalogo = catalogo;
        p.cNomeConnessioneAzienda = mDittaInLinea::ConnessioneAzienda;
        p.cCodiceFiscale = Cf;
        p.cCodiceAzienda = QStringLiteral("0001");
        p.cCasella = QStringLiteral("CASELLA01");
        p.identita = {Cf, Cf};
        p.cTempFE = tempFE;
        p.cDatiDaSDI = datiDaSDI;
        p.cFatturePA = fatturePA;
        p.cFattureFE = fattureFE;
        // A fixed clock, so that every turn loads at the same moment; it is also the date
        // Pavimento writes in its package rows.
        p.adesso = QDateTime(QDate(2026, 4, 2), QTime(9, 30));
        const auto e = FlussiRicevutiFE::CaricaPacchetti(p);
        return e.lRiuscito && e.nPacchetti == Pacchetti && e.nFatture == Pacchetti * FilePerPacchetto;
    }

    // The floor: libzip extracting the packages where the load unpacks them,
    // and the journal rows by prepared inserts.
    void Pavimento() const
    {
        // Beside the unpack folder, on the same disk (inside it, the load would empty it).
        const QString floor = tqVersioni::CartellaTemp() + QStringLiteral("VelmorastiPavimento/");
        // Cleared at the start, so each turn writes new files; those of the last turn stay there.
        QDir(floor).removeRecursively();
        QDir().mkpath(floor);
        for (int p = 1; p <= Pacchetti; ++p) {
            // Reads the copies in tempFE, not the masters, so Azzera has to have put them back
            // after a load.
            zip_t *z = zip_open(QFile::encodeName(tempFE + NomePacchetto(p)).constData(), ZIP_RDONLY, nullptr);
            const zip_int64_t n = zip_get_num_entries(z, 0);
            for (zip_int64_t i = 0; i < n; ++i) {
                zip_file_t *zf = zip_fopen_index(z, zip_uint64_t(i), 0);
                QFile out(floor + QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0)));
                (void)out.open(QIODevice::WriteOnly);
                char buf[16384];
                zip_int64_t letti;
                // zip_fread returns 0 at the end of the entry and -1 on an error, and both end the
                // loop.
                while ((letti = zip_fread(zf, buf, sizeof buf)) > 0)
                    out.write(buf, letti);
                zip_fclose(zf);
            }
            zip_close(z);
        }
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        // Both statements are prepared once and run again with new values, 200 and 2,000 times, so
        // the floor doesn't pay for parsing SQL at each row.
        tg::Scrittura diario(*c, QStringLiteral("INSERT INTO DiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, "
                                                "ZipDaInviare, Inviato, FlagTest, Info) "
                                                "VALUES (?, '2026-04-02 09:30:00', 2, 0, 0, 0, '')"));
        tg::Scrittura dettaglio(*c,
                                QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, DataOraXml, "
                                               "NomeFileXml, XMLDataFattura, XMLNumeroFattura, XMLNominativo, "
                                               "XMLPartitaIva, XMLCodiceFiscale, XMLTipoFE, XMLReverse) VALUES "
                                               "(?, '2026-03-31 10:15:00', ?, '2026-03-20', ?, ?, ?, '', 2, 0)"));
        for (int p = 1; p <= Pacchetti; ++p) {
            diario << NomePacchetto(p);
            diario.Esegui();
            // Taken before the inner loop inserts any detail, as all ten details of the package
            // need it.
            const qint64 id = diario.UltimoId();
            for (int f = 1; f <= FilePerPacchetto; ++f) {
                // The five values follow the order of the question marks: package ID, file name,
                // invoice number, supplier name, VAT number. The supplier is a constant because
                // the floor never reads the XML it extracts.
                dettaglio << id << NomeFile(p, f) << QString::number(f) << QStringLiteral("Fornitore S.r.l.")
                          << QStringLiteral("10000000001");
                dettaglio.Esegui();
            }
        }
        // Inside the measured time, so the floor pays for its commit too.
        t.commit();
    }
};

Banco &banco()
{
    // Built at the first call, which BM_Rapporto makes before its loop, so the setup stays out of
    // the times; later calls return the same bench.
    static Banco b;
    return b;
}

void BM_Rapporto(benchmark::State &state)
{
    if (!banco().pronto) {
        state.SkipWithError("azienda non creata");
        Obiettivi::NonMisurato("ricezione_fe", "azienda non creata");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    // Totals over all turns, kept by hand: the time the library reports for an iteration also
    // covers the two Azzera calls.
    std::chrono::duration<double, std::milli> carico{0}, pavimento{0};
    for (auto _ : state) {
        banco().Azzera();
        const auto a = Orologio::now();
        const bool fatto = banco().Carica();
        const auto b = Orologio::now();
        // Removes the rows and files of the load and puts the packages back, so that the floor
        // starts from the same state.
        banco().Azzera();
        const auto c = Orologio::now();
        banco().Pavimento();
        const auto d = Orologio::now();
        // Checked after the clocks have stopped. The times of a failed turn are still added below,
        // but error_occurred then reports the goal as not measured.
        if (!fatto)
            state.SkipWithError("pacchetti non caricati");
        carico += b - a;
        pavimento += d - c;
    }
    // With 5 turns and totals of 4,500 and 2,000 ms, the means are 900 and 400 ms and the ratio
    // 2.25, within the goal of 3. The ratio can use the totals because both sides ran the same
    // number of turns.
    const double giri = double(state.iterations());
    state.counters["ms_caricamento"] = carico.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = carico.count() / pavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("ricezione_fe", "pacchetti non caricati");
    else
        Obiettivi::Rapporto("ricezione_fe", carico.count() / giri, pavimento.count() / giri, 3.0, "ms");
}

} // namespace

// The number of turns is fixed because the library would otherwise choose it from its own time,
// which includes putting the state back.
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // Comes before Esegui, and so before banco() builds the company and its connections.
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
