#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the printed case shows: the case with its customer's first branch
// (lowest TipoSede; empty when it has none) and its activities by date, then Id.
struct PraticaStampa
{
    struct Attivita
    {
        QDate data;
        QString inizio; // "hh.mm" or ""
        QString fine;
        QString descrizione;
        QString tecnico;
    };
    QString ragioneSociale;
    QDateTime dataApertura;
    QString oggetto;
    QDate dataChiusura;
    QString indirizzo;
    QString cap;
    QString comune;
    QString telefono;
    std::vector<Attivita> attivita;
};

// Reads the case of that Id for its report; nothing when there is no such case.
std::optional<PraticaStampa> SelezionePratica(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                                              qint32 idPratica);
